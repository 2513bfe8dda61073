/*
 * Computes the time since midnight from one clock reading, so seconds and fraction agree.
 */
#include "orato/platform/local_clock.h"

#include <ctime>

namespace orato::platform {

std::uint32_t LocalTimeOfDayMs() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  const auto seconds =
      static_cast<std::uint32_t>((local.tm_hour * 60 + local.tm_min) * 60 + local.tm_sec);
  // Integer division drops the last digit: 129 ms becomes 120.
  return seconds * 1000 + static_cast<std::uint32_t>(now.tv_nsec / 10'000'000) * 10;
}

}  // namespace orato::platform
