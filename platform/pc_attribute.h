// The PC's text attribute byte, in the PC's own terms: bits 0-3 the foreground colour,
// bits 4-6 the background colour, bit 7 blink. Every decoding of an attribute goes
// through here.
#pragma once

#include <cstdint>

namespace orato::platform {

// The sixteen colours by their PC numbers; backgrounds take the first eight only.
enum class PcColour : std::uint8_t {
  kBlack,
  kBlue,
  kGreen,
  kCyan,
  kRed,
  kMagenta,
  kBrown,
  kLightGray,
  kDarkGray,
  kLightBlue,
  kLightGreen,
  kLightCyan,
  kLightRed,
  kLightMagenta,
  kYellow,
  kWhite,
};

// Colour numbers as ints, for arithmetic on them (16-colour tables, SGR codes).
constexpr int ColourNumber(PcColour c) noexcept {
  return static_cast<int>(c);
}
// Bit 3 of a colour number: the bright half of the sixteen.
constexpr bool IsBright(int colour) noexcept {
  return (colour & 0x08) != 0;
}
// The colour without its intensity: 0-7.
constexpr int BaseColour(int colour) noexcept {
  return colour & 0x07;
}
constexpr int BrightColour(int base) noexcept {
  return base | 0x08;
}

inline constexpr std::uint8_t kBlinkBit = 0x80;

constexpr int Foreground(std::uint8_t attr) noexcept {
  return attr & 0x0F;
}
constexpr int Background(std::uint8_t attr) noexcept {
  return (attr >> 4) & 0x07;
}
constexpr bool Blinks(std::uint8_t attr) noexcept {
  return (attr & kBlinkBit) != 0;
}
// The upper nibble as one colour number 0-15: the background with the blink bit as its
// intensity, as a PC with blinking turned off shows it.
constexpr int UpperNibble(std::uint8_t attr) noexcept {
  return attr >> 4;
}

// fg 0-15, bg 0-7 (higher bits are dropped).
constexpr std::uint8_t MakeAttr(int fg, int bg, bool blink = false) noexcept {
  return static_cast<std::uint8_t>((blink ? kBlinkBit : 0) | (bg & 0x07) << 4 | (fg & 0x0F));
}
constexpr std::uint8_t MakeAttr(PcColour fg, PcColour bg = PcColour::kBlack,
                                bool blink = false) noexcept {
  return MakeAttr(ColourNumber(fg), ColourNumber(bg), blink);
}
// From two nibbles 0-15, the upper one as UpperNibble reads it.
constexpr std::uint8_t AttrOfNibbles(int upper, int lower) noexcept {
  return static_cast<std::uint8_t>((upper & 0x0F) << 4 | (lower & 0x0F));
}
constexpr std::uint8_t WithoutBlink(std::uint8_t attr) noexcept {
  return static_cast<std::uint8_t>(attr & ~kBlinkBit);
}
// Only the background: black on it, not blinking (a blinking cell's hidden half).
constexpr std::uint8_t BackgroundOnly(std::uint8_t attr) noexcept {
  return MakeAttr(0, Background(attr));
}

// The PC's normal text, LightGray on Black: what stands for a terminal's own colours.
inline constexpr std::uint8_t kPlainAttr = MakeAttr(PcColour::kLightGray);

// PC colour numbers run blue-green-red from the low bit, ANSI's red-green-blue: the two
// orders differ by swapping bits 0 and 2. The intensity bit 3 is kept, so the 16-colour
// indexes map too.
constexpr int AnsiColourIndex(int pc) noexcept {
  return (pc & ~0x05) | ((pc & 0x01) << 2) | ((pc & 0x04) >> 2);
}
// The same swap undoes itself.
constexpr int PcColourOfAnsi(int ansi) noexcept {
  return AnsiColourIndex(ansi);
}

}  // namespace orato::platform
