// The colour sequences' short way agrees with the general reader on every sequence kind,
// whole and cut short at every byte, as the end of a read may cut them.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace orato::testing
