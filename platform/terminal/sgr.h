// A PC attribute byte as terminal graphic-rendition codes.
#pragma once

#include <cstdint>
#include <string>

namespace orato::platform {

// How the terminal is told colours.
enum class ColourMode : std::uint8_t {
  kIndexed16,  // SGR 30-37 / 90-97 on 40-47
};

// The ANSI colour index (0-7) of a PC colour (0-7): the red and blue bits swap.
constexpr int AnsiColour(int pc) {
  return (pc & 0x2) | ((pc & 0x1) << 2) | ((pc & 0x4) >> 2);
}

// What the terminal's pen holds: an attribute, or unknown (then the next SGR starts
// from a reset).
inline constexpr int kUnknownPen = -1;

// Appends the SGR sequence that turns the pen into `attr`: only the parts that differ
// from a known pen, everything after a reset from an unknown one. Nothing when the
// pen already holds it.
void AppendSgr(std::string& out, int pen, std::uint8_t attr, ColourMode mode);

}  // namespace orato::platform
