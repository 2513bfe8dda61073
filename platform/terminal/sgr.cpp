#include "orato/platform/terminal/sgr.h"

#include <array>

namespace orato::platform {
namespace {

constexpr std::array<Rgb, 16> kVga = {{
    {0x00, 0x00, 0x00},
    {0x00, 0x00, 0xAA},
    {0x00, 0xAA, 0x00},
    {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00},
    {0xAA, 0x00, 0xAA},
    {0xAA, 0x55, 0x00},  // brown: the VGA halves the green of dark yellow
    {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55},
    {0x55, 0x55, 0xFF},
    {0x55, 0xFF, 0x55},
    {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55},
    {0xFF, 0x55, 0xFF},
    {0xFF, 0xFF, 0x55},
    {0xFF, 0xFF, 0xFF},
}};

class Codes {
 public:
  explicit Codes(std::string& out) : out_(out) {}
  ~Codes() {
    if (!first_) out_ += 'm';
  }
  Codes(const Codes&) = delete;
  Codes& operator=(const Codes&) = delete;

  void Add(int code) {
    out_ += first_ ? "\x1b[" : ";";
    out_ += std::to_string(code);
    first_ = false;
  }
  void Add(int selector, Rgb c) {
    Add(selector);
    Add(2);
    Add(c.r);
    Add(c.g);
    Add(c.b);
  }

 private:
  std::string& out_;
  bool first_ = true;
};

void AppendColourSgr(std::string& out, int pen, std::uint8_t attr, bool true_colour) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  const bool blink = (attr & 0x80) != 0;
  const bool known = pen != kUnknownPen;
  Codes codes(out);
  if (!known) codes.Add(0);
  if (!known || (pen & 0x0F) != fg) {
    if (true_colour) {
      codes.Add(38, kVga[fg]);
    } else {
      codes.Add(((fg & 0x08) != 0 ? 90 : 30) + AnsiColour(fg & 0x07));
    }
  }
  if (!known || ((pen >> 4) & 0x07) != bg) {
    if (true_colour) {
      codes.Add(48, kVga[bg]);
    } else {
      codes.Add(40 + AnsiColour(bg));
    }
  }
  if (!known ? blink : ((pen & 0x80) != 0) != blink) codes.Add(blink ? 5 : 25);
}

void AppendMonochromeSgr(std::string& out, int pen, std::uint8_t attr) {
  const MonoLook want = MonochromeLook(attr);
  const bool known = pen != kUnknownPen;
  const MonoLook had = known ? MonochromeLook(static_cast<std::uint8_t>(pen)) : MonoLook{};
  if (known && had == want) return;
  Codes codes(out);
  if (!known) codes.Add(0);
  auto change = [&](bool was, bool is, int on, int off) {
    if (was != is) codes.Add(is ? on : off);
  };
  change(had.bold, want.bold, 1, 22);
  change(had.underline, want.underline, 4, 24);
  change(had.blink, want.blink, 5, 25);
  change(had.reverse, want.reverse, 7, 27);
}

}  // namespace

Rgb VgaColour(int pc) {
  return kVga[static_cast<std::size_t>(pc & 0x0F)];
}

MonoLook MonochromeLook(std::uint8_t attr) {
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  MonoLook look;
  if (bg != 7 && (fg & 0x07) == 0) {
    look.blank = true;
    return look;
  }
  look.reverse = bg == 7;
  look.underline = !look.reverse && (fg & 0x07) == 1;
  look.bold = (fg & 0x08) != 0;
  look.blink = (attr & 0x80) != 0;
  return look;
}

void AppendSgr(std::string& out, int pen, std::uint8_t attr, ColourMode mode) {
  if (pen == attr) return;
  switch (mode) {
    case ColourMode::kIndexed16:
      AppendColourSgr(out, pen, attr, /*true_colour=*/false);
      return;
    case ColourMode::kTrueColour:
      AppendColourSgr(out, pen, attr, /*true_colour=*/true);
      return;
    case ColourMode::kMonochrome:
      AppendMonochromeSgr(out, pen, attr);
      return;
  }
}

}  // namespace orato::platform
