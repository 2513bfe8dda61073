/*
 * Checks that an escape sequence is measured to its exact last byte and that nothing but styling
 * is flagged as styling. Each text in the table goes through ReadEscape, whose length and flag are
 * compared with the row. Then one mixed line goes through AppendWithoutSgr, which must drop the
 * styling and keep the link, the erasure and the sequence cut short.
 */
#include "orato/orato-fmt/escape_sequence.h"

#include <gtest/gtest.h>

#include <string>

namespace orato::fmt {
namespace {

TEST(EscapeSequence, LengthAndKind) {
  struct Case {
    std::string text;
    std::size_t length;
    bool sgr;
  };
  const Case cases[] = {
      {"\x1b[0m", 4, true},
      {"\x1b[m", 3, true},
      {"\x1b[30;42mx", 8, true},
      {"\x1b[38;5;208mx", 11, true},
      {"\x1b[38:2::1:2:3mx", 14, true},
      {"\x1b[2Kx", 4, false},      // erase line: not a style
      {"\x1b[?25lx", 6, false},    // private marker
      {"\x1b[1 qx", 5, false},     // an intermediate
      {"\x1b[31", 4, false},       // cut short at the line's end
      {"\x1b[31\x07x", 4, false},  // a control byte ends it before itself
      {"\x1b]8;;http://a\x1b\\x", 15, false},
      {"\x1b]0;title\x07x", 10, false},
      {"\x1b]0;cut", 7, false},
      {"\x1bPq#0\x1b\\x", 7, false},
      {"\x1b(Bx", 3, false},
      {"\x1b"
       "7x",
       2, false},
      {"\x1b", 1, false},
      {"\x1b\x01", 1, false},
  };
  for (const Case& c : cases) {
    // The leading ESC is left out, so the trace of a failure cannot start a sequence on the
    // terminal.
    SCOPED_TRACE(c.text.substr(1));
    const EscapeSequence e = ReadEscape(c.text);
    EXPECT_EQ(e.length, c.length);
    EXPECT_EQ(e.sgr, c.sgr);
  }
}

TEST(EscapeSequence, OnlySgrIsRemoved) {
  std::string out;
  AppendWithoutSgr("a\x1b[1;31mb\x1b[0m \x1b]8;;u\x1b\\c\x1b[2Kd\x1b[", &out);
  EXPECT_EQ(out, "ab \x1b]8;;u\x1b\\c\x1b[2Kd\x1b[");
}

}  // namespace
}  // namespace orato::fmt
