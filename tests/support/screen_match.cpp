/*
 * Compares what an emulated terminal shows with a PC screen, cell by cell, and words the
 * mismatches as lines of text. ScreenDifferences has Expected turn a glyph byte and attribute into
 * the cell the terminal should hold, then sets that against VtermScreen::At. ShowsBlink is asked
 * first, since a cell whose two phases look alike must neither carry a blink mark nor be excused
 * as hidden. ShellRow works on the PC screen alone and finds where the shell's lines start.
 * Nothing here keeps state between calls.
 */
#include "tests/support/screen_match.h"

#include <cstdio>
#include <string_view>

#include "orato/platform/cp437.h"
#include "orato/platform/pc_attribute.h"

namespace orato::testing {
namespace {

using platform::Background;
using platform::BaseColour;
using platform::Blinks;
using platform::Foreground;
using platform::IsBright;

// PC colour to ANSI index: red and blue swap places. Written out, not computed, so that
// the renderer's mapping is checked against a second statement of it.
constexpr int kAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Indexed by PC colour number, so Rgb uses it without the swap in kAnsi. Entry 6 breaks the
// pattern: its green is 0x55, not 0xAA, which makes it brown.
constexpr std::uint8_t kVga[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF}};

// Decodes the first character only. The string must be non-empty, well-formed UTF-8, as nothing
// here checks its length or its continuation bytes.
char32_t DecodeUtf8(std::string_view s) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  if (b0 < 0x80) return b0;
  const int n = b0 >= 0xF0 ? 4 : b0 >= 0xE0 ? 3 : 2;
  // The shift leaves the lead byte's payload bits: 0x1F, 0x0F or 0x07 for two, three or four
  // bytes. E2 96 88 starts as 2, becomes 0x96, then 0x2588.
  char32_t cp = b0 & (0x3F >> (n - 1));
  for (int i = 1; i < n; ++i) cp = cp << 6 | (static_cast<unsigned char>(s[i]) & 0x3F);
  return cp;
}

// As a monochrome adapter shows an attribute: a background other than 7 is black.
struct Mono {
  bool blank, bold, underline, reverse;
};
Mono MonoOf(std::uint8_t attr) {
  const int fg = Foreground(attr);
  // Tested before the foreground, so that black on light grey (0x70) comes out as reverse and not
  // as blank.
  if (Background(attr) == 7) return {false, IsBright(fg), false, true};
  if (BaseColour(fg) == 0) return {true, false, false, false};
  return {false, IsBright(fg), BaseColour(fg) == 1, false};
}

VtColour Indexed(int i) {
  VtColour c;
  c.kind = VtColour::Kind::kIndexed;
  c.index = i;
  return c;
}

VtColour Rgb(int pc) {
  VtColour c;
  c.kind = VtColour::Kind::kRgb;
  c.r = kVga[pc][0];
  c.g = kVga[pc][1];
  c.b = kVga[pc][2];
  return c;
}

std::string Name(const VtColour& c) {
  switch (c.kind) {
    case VtColour::Kind::kDefault:
      return "default";
    case VtColour::Kind::kIndexed:
      return "#" + std::to_string(c.index);
    case VtColour::Kind::kRgb:
      return "rgb(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) +
             ")";
  }
  return "?";
}

std::string Describe(const VtCell& c) {
  char code[16];
  std::snprintf(code, sizeof code, "U+%04X ", static_cast<unsigned>(c.ch));
  std::string out = code + Name(c.fg) + " on " + Name(c.bg);
  if (c.bold) out += " bold";
  if (c.underline) out += " underline";
  if (c.reverse) out += " reverse";
  if (c.blink) out += " blink";
  return out;
}

// The cell as the look shows the attribute and glyph.
VtCell Expected(std::uint8_t ch, std::uint8_t attr, Look look, bool blink_marked) {
  VtCell want;
  want.ch = ch == 0 ? U' '
                    : (look.ascii ? static_cast<char32_t>(platform::Cp437Ascii(ch))
                                  : DecodeUtf8(golden::Glyph(ch)));
  const int fg = Foreground(attr);
  const int bg = Background(attr);
  switch (look.colours) {
    case Colours::kIndexed:
      // Attribute 0x1E, yellow on blue: foreground 14 has base 6, which maps to 3, plus 8 gives
      // 11; background 1 maps to 4.
      want.fg = Indexed(kAnsi[BaseColour(fg)] + (IsBright(fg) ? 8 : 0));
      want.bg = Indexed(kAnsi[bg]);
      break;
    case Colours::kTrueColour:
      want.fg = Rgb(fg);
      want.bg = Rgb(bg);
      break;
    case Colours::kMonochrome: {
      const Mono m = MonoOf(attr);
      // Returns before the blink mark is set: an invisible cell is a plain space with no
      // attributes, whatever its glyph byte.
      if (m.blank) {
        want.ch = U' ';
        return want;
      }
      want.bold = m.bold;
      want.underline = m.underline;
      want.reverse = m.reverse;
      break;
    }
  }
  want.blink = blink_marked && Blinks(attr);
  return want;
}

bool Same(const VtCell& a, const VtCell& b) {
  return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg && a.bold == b.bold &&
         a.underline == b.underline && a.reverse == b.reverse && a.blink == b.blink;
}

// Whether the two phases of a blinking cell look different at all.
bool ShowsBlink(std::uint8_t ch, std::uint8_t attr, Look look) {
  if (!Blinks(attr)) return false;
  const bool blank_glyph = ch == 0x00 || ch == 0x20 || ch == 0xFF;
  if (look.colours == Colours::kMonochrome) {
    const Mono m = MonoOf(attr);
    // An underlined blank still blinks visibly, because the line under it comes and goes.
    return !m.blank && (!blank_glyph || m.underline);
  }
  // With equal colours the glyph cannot be seen in either phase. Foreground keeps the bright bit,
  // so 0x91 is excluded but 0x99, bright blue on blue, still counts.
  return !blank_glyph && Foreground(attr) != Background(attr);
}

}  // namespace

int ShellRow(const golden::Screen& screen, int top) {
  for (int r = platform::kRows; r >= top; --r) {
    for (int c = 1; c <= platform::kCols; ++c) {
      const platform::Cell& cell = screen.At(r, c);
      const bool blank = cell.ch == 0x00 || cell.ch == 0x20 || cell.ch == 0xFF;
      // The last row in use is r - top + 1 in the view, and the shell gets the next one: row 21
      // with top 1 gives 22.
      if (!blank || Background(cell.attr) != 0) return r - top + 2;
    }
  }
  return 1;
}

std::string ScreenDifferences(const VtermScreen& vt, const golden::Screen& want, Look look,
                              Blinking blinking, View view, int limit) {
  std::string out;
  int found = 0;
  auto note = [&](int r, int c, const std::string& what) {
    // Counts past the limit too, so that the closing line can tell how many differences were left
    // out.
    if (found++ < limit) {
      out += "row " + std::to_string(r) + " col " + std::to_string(c) + ": " + what + "\n";
    }
  };
  for (int r = 1; r <= vt.rows(); ++r) {
    for (int c = 1; c <= vt.cols(); ++c) {
      const VtCell got = vt.At(r, c);
      const int pc_row = r + view.top - 1;
      const bool shell = view.shell_from > 0 && r >= view.shell_from;
      // The size tests also keep want.At below from being asked for a cell beyond the PC screen.
      if (shell || pc_row > platform::kRows || c > platform::kCols) {
        if (got.ch != U' ' || got.bg.kind != VtColour::Kind::kDefault) {
          note(
              r, c,
              std::string(shell ? "the shell's row: " : "outside the PC screen: ") + Describe(got));
        }
        continue;
      }
      const platform::Cell& cell = want.At(pc_row, c);
      // Goes by visible blinking, not the attribute bit alone: a blinking space is expected
      // without the mark even under kMarked.
      const bool blinks = ShowsBlink(cell.ch, cell.attr, look);
      const VtCell visible =
          Expected(cell.ch, cell.attr, look, blinks && blinking == Blinking::kMarked);
      if (Same(got, visible)) continue;
      if (blinks && blinking == Blinking::kEitherPhase &&
          Same(got, Expected(' ', platform::BackgroundOnly(cell.attr), look, false))) {
        continue;  // the hidden phase: the background alone
      }
      note(r, c, "want " + Describe(visible) + ", got " + Describe(got));
    }
  }
  if (found > limit) out += std::to_string(found - limit) + " more\n";
  return out;
}

}  // namespace orato::testing
