// How a stretch of text looks on a terminal: colours and the SGR attributes.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "orato/platform/pc_attribute.h"

namespace orato {

// The sixteen PC colours, numbered as the PC numbers them.
using Colour = platform::PcColour;

// One colour of a style: the terminal's own, one of the sixteen, an index of the 256-colour
// palette, or red, green and blue.
struct Ink {
  enum class Kind : std::uint8_t { kDefault, kPc, kIndex, kRgb };
  Kind kind = Kind::kDefault;
  std::uint8_t a = 0;  // the PC colour, the index, or red
  std::uint8_t g = 0;
  std::uint8_t b = 0;

  static constexpr Ink Pc(Colour c) noexcept { return {Kind::kPc, static_cast<std::uint8_t>(c)}; }
  static constexpr Ink Index(std::uint8_t i) noexcept { return {Kind::kIndex, i}; }
  static constexpr Ink Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) noexcept {
    return {Kind::kRgb, r, g, b};
  }
  constexpr bool operator==(const Ink&) const noexcept = default;
};

class Style {
 public:
  enum Attribute : std::uint8_t {
    kBold = 1,
    kDim = 2,
    kItalic = 4,
    kUnderline = 8,
    kBlink = 16,
    kReverse = 32,
    kStrike = 64,
  };

  constexpr Style() noexcept = default;

  static constexpr Style Fg(Colour c) noexcept { return Style().WithFg(Ink::Pc(c)); }
  static constexpr Style Bg(Colour c) noexcept { return Style().WithBg(Ink::Pc(c)); }
  static constexpr Style Fg(Ink ink) noexcept { return Style().WithFg(ink); }
  static constexpr Style Bg(Ink ink) noexcept { return Style().WithBg(ink); }

  // A PC attribute byte: foreground in bits 0-3, background in bits 4-6, blink in bit 7.
  // LightGray on Black, the PC's normal text, is the terminal's own colours, as the
  // classic formatter writes it.
  static constexpr Style FromPcAttr(std::uint8_t attr) noexcept {
    Style s;
    const int fg = platform::Foreground(attr);
    const int bg = platform::Background(attr);
    if (fg != platform::Foreground(platform::kPlainAttr)) s.fg_ = Ink::Pc(Colour(fg));
    if (bg != platform::Background(platform::kPlainAttr)) s.bg_ = Ink::Pc(Colour(bg));
    if (platform::Blinks(attr)) s.attributes_ = kBlink;
    return s;
  }

  constexpr Style WithFg(Ink ink) const noexcept {
    Style s = *this;
    s.fg_ = ink;
    return s;
  }
  constexpr Style WithBg(Ink ink) const noexcept {
    Style s = *this;
    s.bg_ = ink;
    return s;
  }
  constexpr Style With(Attribute a, bool on = true) const noexcept {
    Style s = *this;
    s.attributes_ = static_cast<std::uint8_t>(on ? attributes_ | a : attributes_ & ~a);
    return s;
  }
  constexpr Style Bold() const noexcept { return With(kBold); }
  constexpr Style Dim() const noexcept { return With(kDim); }
  constexpr Style Italic() const noexcept { return With(kItalic); }
  constexpr Style Underline() const noexcept { return With(kUnderline); }
  constexpr Style Blink() const noexcept { return With(kBlink); }
  constexpr Style Reverse() const noexcept { return With(kReverse); }
  constexpr Style Strike() const noexcept { return With(kStrike); }

  constexpr Ink Foreground() const noexcept { return fg_; }
  constexpr Ink Background() const noexcept { return bg_; }
  constexpr bool Has(Attribute a) const noexcept { return (attributes_ & a) != 0; }
  constexpr std::uint8_t Attributes() const noexcept { return attributes_; }
  // The terminal's own look: default colours, no attribute.
  constexpr bool Plain() const noexcept { return *this == Style(); }

  constexpr bool operator==(const Style& other) const noexcept {
    // Compared often, once a word: the nine bytes at once rather than field by field.
    if (!std::is_constant_evaluated()) return std::memcmp(this, &other, sizeof(Style)) == 0;
    return fg_ == other.fg_ && bg_ == other.bg_ && attributes_ == other.attributes_;
  }

 private:
  Ink fg_;
  Ink bg_;
  std::uint8_t attributes_ = 0;
};
// Equal styles are equal bytes.
static_assert(std::has_unique_object_representations_v<Style>);

}  // namespace orato
