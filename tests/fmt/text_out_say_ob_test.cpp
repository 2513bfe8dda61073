// The bytes that the stream and file formatters write for small lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include "orato/formatter/stream_say_ob.h"
#include "orato/textbuf/text.h"

namespace orato {
namespace {

// Checks the exact bytes that StreamSayOb and FileSayOb write, escape sequences and line ends
// included. The table sends a line through PutIndented after a PutLine has set the attribute that
// carries over. The later tests use PutLine, or Say, SayAttr and SayLn, which gather words into
// lines first. Where a test calls SetParams, it does so before any text, since indent, width and
// attribute shape the output.
Text Code(std::uint8_t attr) {
  return Text::Char(SayOb::kMarker) + Text::Char(attr);
}

struct LineCase {
  // Becomes the last part of the test's name, so it must be unique and hold only letters, digits
  // and underscores.
  const char* name;
  AttrOutput output;
  std::uint8_t indent;
  std::uint8_t run_attr;  // carried over from the line before
  Text line;
  std::string bytes;
};

void PrintTo(const LineCase& c, std::ostream* os) {
  *os << c.name;
}

class StreamLineTable : public ::testing::TestWithParam<LineCase> {};

TEST_P(StreamLineTable, WritesTheseBytes) {
  const LineCase& c = GetParam();
  std::ostringstream out;
  StreamSayOb f(out, c.output);
  f.SetParams(c.indent, 20, 0x07, false);
  // A line of a single code carries the attribute over, as a line before would.
  f.PutLine(Code(c.run_attr));
  // Drops the bytes of the carrying line, so that only the second line is compared; the formatter
  // keeps its attribute.
  out.str("");
  f.PutIndented(c.line);
  EXPECT_EQ(out.str(), c.bytes);
}

// The indent is a column counted from 1, so 5 gives four blanks. 0x4E splits into foreground 0xE,
// bright yellow (93), and background 4, red (41); 0x9F gives 97, 44 and, from its top bit, blink
// (5). Background 0 writes no number.
INSTANTIATE_TEST_SUITE_P(
    Lines, StreamLineTable,
    ::testing::Values(
        LineCase{"PlainIndentAsBlanks", AttrOutput::kPlain, 5, 0x07, "abc", "    abc\n"},
        LineCase{"IndentZeroAndOneStartAtTheMargin", AttrOutput::kPlain, 0, 0x07, "abc", "abc\n"},
        LineCase{"PlainDropsCodes", AttrOutput::kPlain, 1, 0x07,
                 "ab" + Code(0x4E) + "cd" + Code(0x07), "abcd\n"},
        LineCase{"EmptyLineGetsNoIndent", AttrOutput::kPlain, 9, 0x07, Code(0x1E), "\n"},
        LineCase{"ColourThenResetAtTheEnd", AttrOutput::kAnsi, 1, 0x07, "ab" + Code(0x4E) + "cd",
                 "ab\x1b[0;93;41mcd\x1b[0m\n"},
        LineCase{"CarriedColourStartsTheLineAfterTheIndent", AttrOutput::kAnsi, 3, 0x4E, "ef",
                 "  \x1b[0;93;41mef\x1b[0m\n"},
        LineCase{"BackToPlainNeedsNoResetAtTheEnd", AttrOutput::kAnsi, 1, 0x0C,
                 "a" + Code(0x07) + "b", "\x1b[0;91ma\x1b[0mb\n"},
        LineCase{"CodesWithoutCharactersWriteNothing", AttrOutput::kAnsi, 1, 0x07,
                 "a" + Code(0x01) + Code(0x02) + "b" + Code(0x03), "a\x1b[0;32mb\x1b[0m\n"},
        LineCase{"RepeatedColourIsNotRepeated", AttrOutput::kAnsi, 1, 0x07,
                 Code(0x02) + "a" + Code(0x02) + " b", "\x1b[0;32ma b\x1b[0m\n"},
        LineCase{"BlinkAndBackground", AttrOutput::kAnsi, 1, 0x07, Code(0x9F) + "x",
                 "\x1b[0;97;44;5mx\x1b[0m\n"},
        LineCase{"DarkForegroundOnDefaultBackground", AttrOutput::kAnsi, 1, 0x07, Code(0x00) + "x",
                 "\x1b[0;30mx\x1b[0m\n"},
        LineCase{"LoneMarkerAtTheEndIsDropped", AttrOutput::kAnsi, 1, 0x07,
                 "ab" + Text::Char(SayOb::kMarker), "ab\n"}),
    [](const ::testing::TestParamInfo<LineCase>& param_info) { return param_info.param.name; });

TEST(StreamSayOb, TheLastCodeOfALineColoursTheNext) {
  std::ostringstream out;
  StreamSayOb f(out, AttrOutput::kAnsi);
  f.SetParams(1, 20, 0x07, false);
  f.PutLine("ab" + Code(0x04));
  EXPECT_EQ(f.RunAttr(), 0x04);
  f.PutLine("cd");
  // A marker without its attribute byte leaves the colour as it was.
  f.PutLine("ef" + Text::Char(SayOb::kMarker));
  // The code that ends "ab" has no character after it, so its escape sequence opens the next line
  // instead.
  EXPECT_EQ(out.str(), "ab\n\x1b[0;31mcd\x1b[0m\n\x1b[0;31mef\x1b[0m\n");
  EXPECT_EQ(f.RunAttr(), 0x04);
}

TEST(StreamSayOb, FormatsRunningTextThroughTheStream) {
  std::ostringstream out;
  StreamSayOb f(out, AttrOutput::kAnsi);
  f.SetParams(3, 20, 0x07, true);
  ForwardPass = false;  // shared by every formatter: the first pass goes right to left
  f.Say("One two three four five six.");
  f.SayAttr("Red", 0x0C);
  f.SayLn("end");
  // "One two three four" takes 18 of 20 columns; the pass from the right skips the first gap it
  // meets and widens the other two. The line that SayLn ends is not widened.
  EXPECT_EQ(out.str(),
            "  One  two  three four\n"
            "  five six.  \x1b[0;91mRed\x1b[0m end\n");
}

TEST(FileSayOb, WritesLinesToTheFile) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  FileSayOb f(file);
  f.SetParams(2, 10, 0x07, false);
  f.Say("alpha beta gamma");
  f.SayLn("delta");
  // C requires a flush or a reposition between writing a stream and reading it; rewind does both.
  std::rewind(file);
  char buf[64] = {};
  const std::size_t n = std::fread(buf, 1, sizeof buf - 1, file);
  // A line broken at a blank takes one column less than the width.
  EXPECT_EQ(std::string(buf, n), " alpha\n beta\n gamma\n delta\n");
  EXPECT_FALSE(f.WriteFailed());
  std::fclose(file);
}

TEST(FileSayOb, ReportsAFailedWrite) {
  std::FILE* file = std::fopen("/dev/full", "w");
  ASSERT_NE(file, nullptr);
  // /dev/full refuses writes for want of space, but a buffered stream would notice only at a
  // flush. Buffering must be set before any other use of the stream.
  std::setvbuf(file, nullptr, _IONBF, 0);
  FileSayOb f(file);
  f.SayLn("lost");
  EXPECT_TRUE(f.WriteFailed());
  std::fclose(file);
}

}  // namespace
}  // namespace orato
