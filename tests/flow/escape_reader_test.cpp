// The colour sequences' short way agrees with the general reader on every sequence kind,
// whole and cut short at every byte, as the end of a read may cut them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "orato/flow/escape_reader.h"

namespace orato::testing {
namespace {

constexpr std::string_view kSequences[] = {
    "\x1b[m",
    "\x1b[0m",
    "\x1b[1;31m",
    "\x1b[38;5;208m",
    "\x1b[38:2::1:2:3m",
    "\x1b[48;2;1;2;3m",
    "\x1b[4:3m",
    "\x1b[;;m",
    "\x1b[?25h",
    "\x1b[2J",
    "\x1b[1 q",
    "\x1b[12<m",
    "\x1b[31\x07m",
    "\x1b[31x",
    "\x1b]0;title\x07",
    "\x1b]8;;url\x1b\\",
    "\x1bPdata\x1b\\",
    "\x1b(B",
    "\x1b\x37",  // ESC 7
    "\x1b",
    "\x1b[",
    "\x1b[1;2",
    "\x1b[1;2mtext",
    "\x1b[5;33m\x1b[0m",
};

TEST(EscapeReaderTest, TheShortWayReadsAsTheGeneralOne) {
  for (const std::string_view s : kSequences) {
    for (std::size_t n = 1; n <= s.size(); ++n) {
      const char* const end = s.data() + n;
      const flow::EscapeSpan fast = flow::ScanEscape(s.data(), end);
      const flow::EscapeSpan general = flow::ScanAnyEscape(s.data(), end);
      SCOPED_TRACE(::testing::Message()
                   << "sequence " << ::testing::PrintToString(s) << " cut at " << n);
      EXPECT_EQ(fast.length, general.length);
      EXPECT_EQ(fast.complete, general.complete);
      EXPECT_EQ(fast.sgr, general.sgr);
    }
  }
}

TEST(EscapeReaderTest, ColourSequencesAreReadWhole) {
  const std::string_view s = "\x1b[1;37mword";
  const flow::EscapeSpan span = flow::ScanEscape(s.data(), s.data() + s.size());
  EXPECT_EQ(span.length, 7u);
  EXPECT_TRUE(span.complete);
  EXPECT_TRUE(span.sgr);
}

// Codes read one by one, those that read the fields after them, sub-parameters, and the
// fields past the 32 that are read: each from a bold start.
TEST(EscapeReaderTest, SgrListsSetTheStyle) {
  const Style bold = Style().Bold();
  const Ink red = Ink::Pc(Colour::kRed);
  std::string many;
  for (int i = 0; i < 32; ++i) many += "1;";
  const struct {
    std::string params;
    Style want;
  } kCases[] = {
      {"", Style()},
      {"0", Style()},
      {"00", Style()},
      {"01", Style().Bold()},
      {"31", bold.WithFg(red)},
      {"0;31;4", Style().WithFg(red).Underline()},
      {"22;44", Style().WithBg(Ink::Pc(Colour::kBlue))},
      {"38;5;208;1", bold.WithFg(Ink::Index(208))},
      {"48;2;1;2;3", bold.WithBg(Ink::Rgb(1, 2, 3))},
      {"38:2::1:2:3;7", bold.WithFg(Ink::Rgb(1, 2, 3)).Reverse()},
      {"4:0", bold},
      {"4:3", bold.Underline()},
      {"38;9;31", bold},  // a form not understood: the rest is not read
      {"999999999;3", bold.Italic()},
      {many + "0", bold},  // the 33rd field is past those read
  };
  for (const auto& c : kCases) {
    Style style = bold;
    flow::ApplySgr(c.params, style);
    EXPECT_EQ(style, c.want) << c.params;
  }
}

}  // namespace
}  // namespace orato::testing
