// A PC attribute byte as terminal graphic-rendition codes.
#pragma once

#include <cstdint>
#include <string>

namespace orato::platform {

// How the terminal is told colours.
enum class ColourMode : std::uint8_t {
  kIndexed16,   // SGR 30-37 / 90-97 on 40-47: the terminal's own palette
  kTrueColour,  // SGR 38;2 / 48;2 with the VGA's exact values
  kMonochrome,  // no colours: bold, underline, reverse and blink, as a monochrome adapter
};

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The colour a VGA shows for PC colour 0-15.
Rgb VgaColour(int pc);

// How a monochrome adapter shows an attribute. Backgrounds other than 7 count as
// black there, so a foreground of 0 on them shows nothing.
struct MonoLook {
  bool blank = false;  // nothing visible: neither glyph nor any attribute
  bool bold = false;   // high intensity
  bool underline = false;
  bool reverse = false;
  bool blink = false;
  friend bool operator==(const MonoLook&, const MonoLook&) = default;
};
MonoLook MonochromeLook(std::uint8_t attr);

// What the terminal's pen holds: an attribute, or unknown (then the next SGR starts
// from a reset).
inline constexpr int kUnknownPen = -1;

// Appends the SGR sequence that turns the pen into `attr` (blink as SGR 5): only the
// parts that differ from a known pen, everything after a reset from an unknown one.
// Nothing when the pen already shows it that way.
void AppendSgrChange(std::string& out, int pen, std::uint8_t attr, ColourMode mode);

}  // namespace orato::platform
