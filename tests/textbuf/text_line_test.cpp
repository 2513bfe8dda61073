/*
 * Checks TextLine, which owns one text buffer and passes most of its work on to the text
 * functions. Trimming, replacing and appending change the buffer in place, while Slice returns a
 * separate text. Lines are filled through AppendText, so almost every test here also depends on
 * it.
 */
#include "orato/textbuf/text_line.h"

#include <gtest/gtest.h>

#include <string>

namespace orato {
namespace {

Text Of(const std::string& s) {
  return Text(std::string_view(s));
}

TextLine Holding(const Text& t) {
  TextLine line;
  line.AppendText(t);
  return line;
}

TEST(TextLineTest, StartsEmptyAndKeepsItsTags) {
  constexpr TextLine tagged(1, 2);
  // Being a static_assert, this also proves that a tagged line can be built and read at compile
  // time.
  static_assert(tagged.Tag1() == 1 && tagged.Tag2() == 2 && tagged.Buf().Empty());
  EXPECT_TRUE(TextLine().Buf().Empty());
}

TEST(TextLineTest, TrimsLeaveInnerRunsAlone) {
  TextLine both = Holding("  a b ");
  both.TrimBoth(' ');
  EXPECT_EQ(both.Buf().View(), "a b");

  TextLine end = Holding("  a  b  ");
  end.TrimEnd(' ');
  EXPECT_EQ(end.Buf().View(), "  a  b");

  TextLine only = Holding("    ");
  only.TrimBoth(' ');
  EXPECT_TRUE(only.Buf().Empty());
}

TEST(TextLineTest, ReplaceInChangesOnlyTheFirstMarkInTheBuffer) {
  TextLine line = Holding("one @new two @new");
  line.ReplaceIn("@NEW", "     ");
  EXPECT_EQ(line.Buf().Str(), "one " + std::string(5, ' ') + " two @new");
}

TEST(TextLineTest, AppendTextCutsAt255) {
  TextLine line = Holding(Of(std::string(250, 'x')));
  line.AppendText("0123456789");
  EXPECT_EQ(line.Buf().Str(), std::string(250, 'x') + "01234");
}

TEST(TextLineTest, SliceLeavesTheBufferAlone) {
  std::string full;
  for (int i = 0; i < 255; ++i) full += static_cast<char>('a' + i % 26);
  const TextLine line = Holding(Of(full));
  // k is an index from 0 and Slice counts from 1, hence k + 1; k = 254 leaves just the last byte.
  for (int k : {0, 1, 100, 254}) {
    EXPECT_EQ(line.Slice(static_cast<std::uint8_t>(k + 1), 255).Str(), full.substr(k)) << k;
  }
  EXPECT_EQ(line.Slice(3, 5).Str(), "cde");
  EXPECT_EQ(line.Buf().Str(), full);
}

TEST(TextLineTest, TheBufferItselfIsASafeArgument) {
  TextLine doubled = Holding("abc");
  doubled.AppendText(doubled.Buf());
  EXPECT_EQ(doubled.Buf().View(), "abcabc");

  TextLine replaced = Holding("abc");
  // ReplaceIn takes both arguments by value, so they are copied before the match is deleted from
  // the buffer they came from.
  replaced.ReplaceIn(replaced.Buf(), replaced.Buf() + replaced.Buf());
  EXPECT_EQ(replaced.Buf().View(), "abcabc");
}

}  // namespace
}  // namespace orato
