/*
 * Turns a change of PC attribute byte into the terminal codes for it, appended to the caller's
 * string. The colour mode picks one of two writers: one compares foreground, background and blink,
 * the other compares the looks a monochrome adapter would give. Both fill a local buffer and
 * return its length, and both start from a reset when the pen is unknown. No state is kept here,
 * so the caller must record the new pen itself.
 */
#include "orato/platform/terminal/sgr.h"

#include <array>

#include "orato/platform/pc_attribute.h"
#include "orato/platform/sgr_sequence.h"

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

// Longest change: a reset, two 24-bit colours and blink.
constexpr std::size_t kMaxChangeBytes = 48;

void AddRgb(SgrWriter& sgr, int selector, int pc) {
  const Rgb c = VgaColour(pc);
  sgr.AddRgb(selector, c.r, c.g, c.b);
}

std::size_t WriteColourChange(char* out, int pen, std::uint8_t attr, bool true_colour) {
  const int fg = Foreground(attr);
  const int bg = Background(attr);
  const bool blink = Blinks(attr);
  const bool known = pen != kUnknownPen;
  const auto pen_attr = static_cast<std::uint8_t>(pen);
  SgrWriter sgr(out);
  if (!known) sgr.Add(kSgrResetCode);
  if (!known || Foreground(pen_attr) != fg) {
    if (true_colour) {
      AddRgb(sgr, kSgrForegroundRgb, fg);
    } else {
      sgr.Add(SgrForeground(fg));
    }
  }
  if (!known || Background(pen_attr) != bg) {
    if (true_colour) {
      AddRgb(sgr, kSgrBackgroundRgb, bg);
    } else {
      sgr.Add(SgrBackground(bg));
    }
  }
  // The reset already turned blink off, so an unknown pen needs a code only when blink is wanted.
  if (!known ? blink : Blinks(pen_attr) != blink) sgr.Add(blink ? kSgrBlink : kSgrSteady);
  return sgr.Finish();
}

std::size_t WriteMonochromeChange(char* out, int pen, std::uint8_t attr) {
  const MonoLook want = MonochromeLook(attr);
  const bool known = pen != kUnknownPen;
  // An empty look is what a reset leaves, so after one only the attributes to switch on are
  // written.
  const MonoLook had = known ? MonochromeLook(static_cast<std::uint8_t>(pen)) : MonoLook{};
  SgrWriter sgr(out);
  // Different attributes can share a look: 0x07 and 0x17 are both plain here. An unknown pen must
  // go on to the reset even when the wanted look is plain.
  if (known && had == want) return sgr.Finish();
  if (!known) sgr.Add(kSgrResetCode);
  auto change = [&](bool was, bool is, int on, int off) {
    if (was != is) sgr.Add(is ? on : off);
  };
  change(had.bold, want.bold, kSgrBold, kSgrNormalIntensity);
  change(had.underline, want.underline, kSgrUnderline, kSgrNoUnderline);
  change(had.blink, want.blink, kSgrBlink, kSgrSteady);
  change(had.reverse, want.reverse, kSgrReverse, kSgrNoReverse);
  return sgr.Finish();
}

}  // namespace

Rgb VgaColour(int pc) {
  // Out-of-range numbers wrap instead of reading past the table: 16 gives entry 0, -1 gives 15.
  return kVga[static_cast<unsigned>(pc) % kVga.size()];
}

MonoLook MonochromeLook(std::uint8_t attr) {
  const int fg = Foreground(attr);
  const int bg = Background(attr);
  MonoLook look;
  const bool reverse = bg == ColourNumber(PcColour::kLightGray);
  // Leaving early keeps the other flags false, so all blank looks compare equal. No code hides the
  // glyph; the row painter writes a space for it.
  if (!reverse && BaseColour(fg) == ColourNumber(PcColour::kBlack)) {
    look.blank = true;
    return look;
  }
  look.reverse = reverse;
  // Reverse wins over underline: 0x01 is underlined, 0x71 only reversed.
  look.underline = !look.reverse && BaseColour(fg) == ColourNumber(PcColour::kBlue);
  look.bold = IsBright(fg);
  look.blink = Blinks(attr);
  return look;
}

void AppendSgrChange(std::string& out, int pen, std::uint8_t attr, ColourMode mode) {
  // kUnknownPen is -1 and equals no attribute byte, so an unknown pen never stops here.
  if (pen == attr) return;
  char sgr[kMaxChangeBytes];
  std::size_t n = 0;
  switch (mode) {
    case ColourMode::kIndexed16:
      n = WriteColourChange(sgr, pen, attr, /*true_colour=*/false);
      break;
    case ColourMode::kTrueColour:
      n = WriteColourChange(sgr, pen, attr, /*true_colour=*/true);
      break;
    case ColourMode::kMonochrome:
      n = WriteMonochromeChange(sgr, pen, attr);
      break;
  }
  out.append(sgr, n);
}

}  // namespace orato::platform
