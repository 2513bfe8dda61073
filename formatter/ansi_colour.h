// PC text attributes as ANSI SGR sequences, for output on a character terminal.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orato {

// The attribute that stands for the terminal's own colours: LightGray on Black, the PC's
// normal text. Its foreground and background are written as the terminal's defaults.
inline constexpr std::uint8_t kPlainAttr = 0x07;

// PC colour numbers run blue-green-red from the low bit, ANSI's red-green-blue: the two
// orders differ by swapping bits 0 and 2. The intensity bit 3 is kept.
constexpr int PcToAnsiColour(int pc) noexcept {
  return (pc & ~5) | ((pc & 1) << 2) | ((pc & 4) >> 2);
}
// The same swap undoes itself.
constexpr int AnsiToPcColour(int ansi) noexcept {
  return PcToAnsiColour(ansi);
}

// Longest sequence AppendSgr writes: ESC [ 0 ; 9 7 ; 4 7 ; 5 m.
inline constexpr std::size_t kMaxSgrBytes = 12;
// Reset to the terminal's defaults: ESC [ 0 m.
inline constexpr char kSgrReset[] = "\x1b[0m";
inline constexpr std::size_t kSgrResetBytes = 4;

// Writes the sequence that switches a terminal from any state to `attr` at `out` and
// returns the number of bytes written. Foreground and background that equal kPlainAttr's
// are left at the terminal's defaults; bright foregrounds are SGR 90-97, blink SGR 5.
std::size_t AppendSgr(std::uint8_t attr, char* out) noexcept;

}  // namespace orato
