// The escape sequences of the input: which bytes stay text, and the colour they leave.
#include "orato-fmt/escape_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace orato::fmt {
namespace {

// Feeds byte strings to an EscapeFilter and compares the bytes left as text, and the final colour
// attribute, with a table. Filter plays the caller: it offers bytes to the filter while a sequence
// is open, begins one at ESC and keeps the rest as text. Each case runs twice, byte by byte and
// with TakeWholeSgr tried first, and both runs must give the same result.
struct Filtered {
  std::string text;
  std::uint8_t attr;
};

// Runs bytes through the filter the way the reflow does: with whole, a sequence that lies
// whole in the input is taken at once where it can be, else one byte at a time.
Filtered Filter(const std::string& input, bool whole) {
  EscapeFilter f;
  Filtered r{"", f.Colours().Attr()};
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(input.data());
  // The header does not advance i, because a step may use up one byte, a whole sequence or none.
  for (std::size_t i = 0; i < input.size();) {
    const auto b = static_cast<std::uint8_t>(input[i]);
    if (f.Open()) {
      // A byte the filter refuses is not used up: i stays, and the next round looks at it again
      // with the sequence closed. In "\x1b[31\nx" the line feed is refused, then lands in the
      // text, which becomes "\nx".
      if (f.Take(b) != EscapeFilter::Step::kNotMine) ++i;
      continue;
    }
    if (b == 0x1B && whole) {
      // Null means the sequence could not be taken at once; control then falls through to Begin,
      // and the bytes after ESC go through Take one by one.
      if (const std::uint8_t* next = f.TakeWholeSgr(bytes + i, bytes + input.size())) {
        i = static_cast<std::size_t>(next - bytes);
        continue;
      }
    }
    if (b == 0x1B) {
      f.Begin();
    } else {
      r.text += static_cast<char>(b);
    }
    ++i;
  }
  // Read only after the last byte, so a case checks the colour left at the end, not the one each
  // character had.
  r.attr = f.Colours().Attr();
  return r;
}

// The input, then the text and attribute expected from it.
struct Case {
  const char* name;
  std::string input;
  std::string text;
  std::uint8_t attr;
};

// GoogleTest finds this by argument-dependent lookup and names the case in its messages, instead
// of printing the members' raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class EscapeFilterTable : public ::testing::TestWithParam<Case> {};

TEST_P(EscapeFilterTable, KeepsTheTextAndSetsTheColour) {
  const Case& c = GetParam();
  for (bool whole : {false, true}) {
    const Filtered r = Filter(c.input, whole);
    EXPECT_EQ(r.text, c.text) << (whole ? "whole" : "byte by byte");
    // The casts to int matter: a std::uint8_t would be streamed as a character, even with
    // std::hex.
    EXPECT_EQ(r.attr, c.attr) << std::hex << int(r.attr) << " instead of " << int(c.attr)
                              << (whole ? ", whole" : ", byte by byte");
  }
}

// Attributes: foreground in the low nibble (PC numbers: 1 blue, 4 red, 6 brown, +8
// bright), background in bits 4-6, blink in bit 7. 0x07 is the terminal's default.
INSTANTIATE_TEST_SUITE_P(
    Sequences, EscapeFilterTable,
    ::testing::Values(
        Case{"NoEscapes", "plain", "plain", 0x07}, Case{"Red", "\x1b[31mx", "x", 0x04},
        Case{"BlueIsNotRed", "\x1b[34m", "", 0x01},
        Case{"YellowIsBrownMadeBright", "\x1b[93m", "", 0x0E},
        Case{"BoldBrightens", "\x1b[1;31m", "", 0x0C},
        Case{"BoldThenDefaultIsWhite", "\x1b[1m\x1b[39m", "", 0x0F},
        Case{"NormalIntensityUndoesBold", "\x1b[1;32m\x1b[22m", "", 0x02},
        Case{"Background", "\x1b[44m", "", 0x17},
        Case{"BrightBackgroundHasNoIntensityBit", "\x1b[30;107m", "", 0x70},
        Case{"Blink", "\x1b[5;37m", "", 0x87}, Case{"BlinkOff", "\x1b[5m\x1b[25m", "", 0x07},
        Case{"ResetByZero", "\x1b[31;44m\x1b[0m", "", 0x07},
        Case{"ResetByEmpty", "\x1b[31m\x1b[m", "", 0x07},
        Case{"TrailingEmptyParameterResets", "\x1b[31;m", "", 0x07},
        Case{"DefaultColours", "\x1b[31;44m\x1b[39;49m", "", 0x07},
        Case{"IndexedLowColour", "\x1b[38;5;9m", "", 0x0C},
        Case{"IndexedColonForm", "\x1b[48:5:4m", "", 0x17},
        Case{"IndexedHighColourIgnored", "\x1b[38;5;200m", "", 0x07},
        Case{"TrueColourSkipsItsFourValues", "\x1b[38;2;1;2;31;32m", "", 0x02},
        Case{"UnderlineIgnored", "\x1b[4;31m", "", 0x04},
        Case{"HugeNumberIgnored", "\x1b[99999999999m", "", 0x07},
        Case{"CursorMovesDropped", "a\x1b[2Jb\x1b[10;20Hc", "abc", 0x07},
        Case{"PrivateModeIsNoColour", "\x1b[?25l\x1b[>4;31m", "", 0x07},
        Case{"TitleEndedByBell", "a\x1b]0;title\x07z", "az", 0x07},
        Case{"TitleEndedByStringTerminator", "a\x1b]0;title\x1b\\z", "az", 0x07},
        Case{"DeviceControlString", "a\x1bPq#0;1\x1b\\z", "az", 0x07},
        Case{"CharacterSetAndSingleEscapes", "a\x1b(Bb\x1bMc\x1b=d", "abcd", 0x07},
        Case{"LoneEscapeBeforeAControlByte", "a\x1b\x01z", "a\x01z", 0x07},
        Case{"EscapeAtTheEnd", "a\x1b", "a", 0x07},
        Case{"BrokenSequenceEndsAtTheLineEnd", "\x1b[31\nx", "\nx", 0x07},
        Case{"UnterminatedStringEndsAtTheLineEnd", "\x1b]title\nnext", "\nnext", 0x07},
        Case{"EscapeInsideAStringStartsASequence", "\x1b]t\x1b[31mx", "x", 0x04}),
    [](const ::testing::TestParamInfo<Case>& param_info) { return param_info.param.name; });

}  // namespace
}  // namespace orato::fmt
