// PC text attributes as ANSI SGR sequences, for output on a character terminal.
#pragma once

#include <cstddef>
#include <cstdint>

#include "orato/platform/pc_attribute.h"
#include "orato/platform/sgr_sequence.h"

namespace orato {

using platform::kPlainAttr;
using platform::kSgrReset;
using platform::kSgrResetBytes;

// Longest sequence WriteSgrFromReset writes: ESC [ 0 ; 9 7 ; 4 7 ; 5 m.
inline constexpr std::size_t kMaxSgrBytes = 12;

// Writes the sequence that switches a terminal from any state to `attr` at `out` and
// returns the number of bytes written. Foreground and background that equal kPlainAttr's
// are left at the terminal's defaults; bright foregrounds are SGR 90-97, blink SGR 5.
std::size_t WriteSgrFromReset(std::uint8_t attr, char* out) noexcept;

}  // namespace orato
