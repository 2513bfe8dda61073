// The DOS clock read from the machine's local time, for the hosts that run on one.
#pragma once

#include <cstdint>

namespace orato::platform {

// Milliseconds since local midnight, to the hundredth of a second.
std::uint32_t LocalTimeOfDayMs();

}  // namespace orato::platform
