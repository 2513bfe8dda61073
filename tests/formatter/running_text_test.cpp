// Appending pieces, joining them, cutting full lines, and paragraphs. Unless a case
// says otherwise: indent 1, justification off, attribute 0x07, an empty buffer.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/formatter/formatter_fixture.h"

namespace orato::testing {
namespace {

using Lines = std::vector<std::string>;
using Script = std::function<void(RecordingSayOb&)>;

// One scenario: script drives a fresh formatter of the given width. In lines and pending, {07}
// stands for a code, the marker byte and the attribute byte 0x07 after it, two bytes that take no
// column.
struct Case {
  const char* what;
  int width;
  Script script;
  Lines lines;
  std::string pending;  // Buf at the end, shown
};

class RunningTextTest : public FormatterTest {
 protected:
  void Check(const Case& c) {
    RecordingSayOb f{0, 0, 1, static_cast<std::uint8_t>(c.width), false, 0x07, 0x07};
    c.script(f);
    EXPECT_EQ(f.lines, c.lines) << c.what;
    EXPECT_EQ(Shown(f.Buf()), c.pending) << c.what;
  }
};

// The join looks at the last byte of the buffer, after stepping back over at most one code: a
// sentence end gives two blanks, anything else one. Each piece, even an empty one, brings its own
// code.
TEST_F(RunningTextTest, PiecesJoinWithOneBlankOrTwoAfterASentenceEnd) {
  const Case cases[] = {
      {"full stop",
       20,
       [](auto& f) {
         f.Say("Hello.");
         f.Say("World");
         f.SayLn("");
       },
       {"{07}Hello.  {07}World {07}"},
       ""},
      {"std::string pieces, as texts",
       20,
       [](auto& f) {
         const std::string hello = "Hello.";
         f.Say(hello);
         f.SayLn(std::string("World"));
       },
       {"{07}Hello.  {07}World"},
       ""},
      {"a trailing code is stepped over",
       30,
       [](auto& f) {
         f.Say("See");
         f.Say(Code(0x4F) + "Red" + Code(0x07));
         f.Say("now.");
         f.Say("Next");
       },
       {},
       "{07}See {07}{4F}Red{07} {07}now.  {07}Next"},
      {"the five sentence ends, not the comma",
       70,
       [](auto& f) {
         for (const char* t : {"a?", "b!", "c;", "d:", "e,", "f"}) f.Say(t);
       },
       {},
       "{07}a?  {07}b!  {07}c;  {07}d:  {07}e, {07}f"},
      {"only one code is stepped over",
       70,
       [](auto& f) {
         // Stepping back over {07} lands on the attribute byte 0x4F, not on the full stop, so one
         // blank is added.
         f.Say(Text("a.") + Code(0x4F) + Code(0x07));
         f.Say("b");
       },
       {},
       "{07}a.{4F}{07} {07}b"},
      {"a code alone ends no sentence",
       70,
       [](auto& f) {
         f.Say("");
         f.Say("b");
       },
       {},
       "{07} {07}b"},
      {"trailing blanks go, leading ones stay",
       70,
       [](auto& f) {
         f.Say("a   ");
         f.Say("   b");
       },
       {},
       "{07}a {07}   b"},
      {"an attribute byte 0x20 at the end is a colour, not a blank to trim",
       70,
       [](auto& f) {
         // The buffer ends in 0x20 here; trimming it would leave a bare marker that takes the next
         // byte as its attribute.
         f.SetAttr(0x20);
         f.Say("");
         f.Say("b");
         f.SayLn("");
       },
       {"{20} {20}b {20}"},
       ""},
  };
  for (const Case& c : cases) Check(c);
}

// At width 10 a leading code raises the limit to 12 bytes. In {07}aaaa bbbbb ccc the search goes
// back from byte 12 to the blank at byte 7, though bbbbb ends exactly at byte 12, since the blank
// after it is not looked at. With no blank in reach the line is cut at the limit, and the rest,
// which has no code, is measured at 10.
TEST_F(RunningTextTest, FullLinesBreakBeforeTheLastColumnOrAreCutHard) {
  const Case cases[] = {
      {"a word ending in the last column moves on",
       10,
       [](auto& f) { f.Say("aaaa bbbbb ccc"); },
       {"{07}aaaa"},
       "bbbbb ccc"},
      {"no blank: cut hard",
       10,
       [](auto& f) { f.Say("abcdefghijklmnopqrstuvwxyz"); },
       {"{07}abcdefghij", "klmnopqrst"},
       "uvwxyz"},
      {"the code of the next word moves with it",
       10,
       [](auto& f) {
         // The ten columns would fit, but the buffer is 18 bytes long and its closing code lies
         // past the 16 counted, so the line breaks at the blank.
         f.Say("aaaa");
         f.SayAttr("bbbbb", 0x4F);
       },
       {"{07}aaaa"},
       "{07}{4F}bbbbb{07}"},
      {"an attribute byte 0x20 is no place to break",
       10,
       [](auto& f) { f.Say(Code(0x20) + "abcdefghijkl"); },
       {"{07}{20}abcdefghij"},
       "kl"},
      {"an indent before a long word leaves a line of its code alone",
       10,
       [](auto& f) { f.SayPara("abcdefghijkl"); },
       {"{07}", "{07}"},
       "abcdefghijkl"},
      {"the flush stops at the width it measured, codes that left with the line included",
       10,
       [](auto& f) {
         // The buffer of 20 bytes has a limit of 14 with its two codes. After the cut 13 bytes
         // remain, within 14, so eleven letters go out on one line of width 10.
         f.Say("aaaa");
         f.SayLn("bbbbbbbbbbb");
       },
       {"{07}aaaa", "{07}bbbbbbbbbbb"},
       ""},
  };
  for (const Case& c : cases) Check(c);
}

// A piece starts a paragraph when five blanks in a row begin at its position 1, 2 or 3, or when it
// contains @NEW. What was pending goes out first, ending in a join blank and a code.
TEST_F(RunningTextTest, ParagraphsStartAtAnIndentOrTheNewMark) {
  const std::string five(5, ' ');
  const Case cases[] = {
      {"SayPara after Say: no blank line",
       70,
       [](auto& f) {
         f.Say("one two");
         f.SayPara("three four");
       },
       {"{07}one two {07}"},
       "{07}" + five + "three four"},
      {"SayPara after SayLn: a blank line, leading blanks replaced",
       70,
       [](auto& f) {
         // SayLn has emptied the buffer, so the flush before the new paragraph puts out a line of
         // a lone code.
         f.SayLn("one two");
         f.SayPara("   three four");
       },
       {"{07}one two", "{07}"},
       "{07}" + five + "three four"},
      {"two SayPara in a row",
       70,
       [](auto& f) {
         f.SayPara("a");
         f.SayPara("b");
       },
       {"{07}", "{07}" + five + "a {07}"},
       "{07}" + five + "b"},
      {"SayLn of nothing is a blank line", 70, [](auto& f) { f.SayLn(""); }, {"{07}"}, ""},
      {"five blanks at position 2",
       70,
       [](auto& f) {
         f.Say("word");
         f.Say("a     b");
       },
       {"{07}word {07}"},
       "{07}a     b"},
      {"five blanks at position 3, no code needed",
       70,
       [](auto& f) {
         f.Say("word");
         f.Say("xy     z");
       },
       {"{07}word {07}"},
       "{07}xy     z"},
      {"five blanks at position 4 are no indent",
       70,
       [](auto& f) {
         f.Say("word");
         f.Say("xyz     a");
       },
       {},
       "{07}word {07}xyz     a"},
      {"four blanks are no indent",
       70,
       [](auto& f) {
         f.Say("word");
         f.Say("    x");
       },
       {},
       "{07}word {07}    x"},
      {"the mark becomes the indent",
       70,
       [](auto& f) {
         f.Say("word");
         f.Say("@NEWsecond");
       },
       {"{07}word {07}"},
       "{07}" + five + "second"},
      {"the mark in small letters alone is kept",
       70,
       [](auto& f) {
         f.Say("word");
         f.Say("@newsecond");
       },
       {},
       "{07}word {07}@newsecond"},
      {"with the mark present, the first folded match is replaced",
       70,
       [](auto& f) {
         // The mark is looked for in capitals but replaced without regard to case, so @NEW at the
         // end starts the paragraph and @new in front becomes the indent.
         f.Say("word");
         f.Say("@new x @NEW");
       },
       {"{07}word {07}"},
       "{07}" + five + " x @NEW"},
      {"a tab is no indent",
       70,
       [](auto& f) {
         f.Say("word");
         f.Say("\t\tx");
       },
       {},
       "{07}word {07}\t\tx"},
      {"SayPara keeps a leading tab",
       70,
       [](auto& f) {
         f.Say("word");
         f.SayPara("\tx");
       },
       {"{07}word {07}"},
       "{07}" + five + "\tx"},
      {"SayAttr with an indent: it stands behind the code",
       70,
       [](auto& f) {
         // SayAttr puts its code in front of the piece, so the blanks begin at position 3, which
         // still counts as an indent.
         f.Say("word");
         f.SayAttr("     x", 0x4F);
       },
       {"{07}word {07}"},
       "{07}{4F}" + five + "x{07}"},
  };
  for (const Case& c : cases) Check(c);
}

TEST_F(RunningTextTest, AFullBufferKeepsOnly255Bytes) {
  std::string words;
  for (int i = 0; i < 60; ++i) {
    if (i > 0) words += ' ';
    words += 'w' + std::to_string(i / 10) + std::to_string(i % 10);
  }
  ASSERT_EQ(words.size(), 239u);
  // The x piece takes 52 bytes with its code, the join blank and the second code 3 more, which
  // leaves 200 bytes: 50 words of three characters, each with its blank.
  RecordingSayOb f{0, 0, 1, 60, false, 0x07, 0x07};
  f.Say(Of(std::string(50, 'x')));
  f.Say(Of(words));
  f.SayLn("");

  // 255 bytes kept, the blank after the 50th word trimmed: only w00 to w49 survive, in
  // lines of whole words, the first of 58 columns and the others of 59.
  auto span = [&](int from, int to) {
    std::string s;
    for (int i = from; i <= to; ++i) s += (i > from ? " " : "") + words.substr(4 * i, 3);
    return s;
  };
  const Lines want = {"{07}" + std::string(50, 'x') + " {07}" + span(0, 1), span(2, 16),
                      span(17, 31), span(32, 46), span(47, 49) + " {07}"};
  EXPECT_EQ(f.lines, want);
}

TEST_F(RunningTextTest, WidthsThatWouldNeverFlushStillEnd) {
  // Width 0 counts as 1: every character on a line of its own.
  RecordingSayOb zero{0, 0, 1, 0, true, 0x07, 0x07};
  // With the code the first limit is 3 bytes, after that it is 1. The blank in front of cd is
  // dropped, and d, which fits, waits until SayLn adds a blank and a code.
  zero.Say("ab cd");
  zero.SayLn("");
  EXPECT_EQ(zero.lines, (Lines{"{07}a", "b", "c", "d {07}"}));

  // Near 255 with codes the count would wrap; the whole buffer fits on one line anyway.
  for (int width : {252, 253, 254, 255}) {
    RecordingSayOb wide{0, 0, 1, static_cast<std::uint8_t>(width), true, 0x07, 0x07};
    // Three pieces of 80 with their codes and join blanks make 248 bytes, 251 after SayLn, below
    // even the smallest width tried.
    for (int i = 0; i < 3; ++i) wide.Say(Of(std::string(80, 'a' + i)));
    EXPECT_TRUE(wide.lines.empty()) << width;
    wide.SayLn("");
    ASSERT_EQ(wide.lines.size(), 1u) << width;
    EXPECT_EQ(wide.lines[0], "{07}" + std::string(80, 'a') + " {07}" + std::string(80, 'b') +
                                 " {07}" + std::string(80, 'c') + " {07}")
        << width;
  }
}

// Ending a paragraph adds one or two join blanks and a code, which may take the last line past its
// width. As no characters follow, the line must still go out whole.
TEST_F(RunningTextTest, AParagraphEndNeverBreaksItsLastLineAgainNorAddsABlankLine) {
  const Case cases[] = {
      {"width - 1 columns pending, then a paragraph",
       10,
       [](auto& f) {
         f.Say("abcdefghi");
         f.Say("     x");
         f.SayLn("");
       },
       {"{07}abcdefghi {07}", "{07}     x {07}"},
       ""},
      {"width columns pending", 10, [](auto& f) { f.SayLn("abcdefghij"); }, {"{07}abcdefghij"}, ""},
      {"width columns, ended by SayLn of the empty text",
       10,
       [](auto& f) {
         f.Say("abcdefghij");
         f.SayLn("");
       },
       {"{07}abcdefghij {07}"},
       ""},
      {"width - 2 after a sentence end, two join blanks",
       10,
       [](auto& f) {
         f.Say("abcdefg.");
         f.SayLn("   ");
       },
       {"{07}abcdefg.  {07}"},
       ""},
      {"width - 1 after a sentence end",
       10,
       [](auto& f) {
         // Ten columns and two join blanks make 12, and there is a blank to break at after abc,
         // yet the line stays whole.
         f.Say("abc defgh!");
         f.SayLn("");
       },
       {"{07}abc defgh!  {07}"},
       ""},
      {"a closing text with characters still breaks the line",
       10,
       [](auto& f) {
         f.Say("abcdefghi");
         f.SayLn("x");
       },
       {"{07}abcdefghi", "{07}x"},
       ""},
  };
  for (const Case& c : cases) Check(c);

  RecordingSayOb f{0, 0, 1, 20, true, 0x07, 0x07};
  // The first line has only one gap, and a pass never widens the first gap it meets, so
  // justification leaves the line short of 20 columns.
  f.Say("The formatter writes lines.");
  f.SayPara("Next paragraph.");
  f.SayLn("");
  EXPECT_EQ(f.lines,
            (Lines{"{07}The formatter", "writes lines.  {07}", "{07}     Next paragraph.  {07}"}));
}

TEST_F(RunningTextTest, AnAttributeByte0x20IsAColourNotABlank) {
  const Case cases[] = {
      {"the code after a coloured word keeps its attribute",
       30,
       [](auto& f) {
         f.SetAttr(0x20);
         f.Say("See");
         f.SayAttr("red", 0x4F);
         f.Say("now");
         f.SayLn("");
       },
       {"{20}See {20}{4F}red{20} {20}now {20}"},
       ""},
      {"also at the end of what a cut leaves",
       5,
       [](auto& f) {
         // The cut leaves de and a code whose attribute is 0x20; that last byte must survive the
         // trimming of the rest.
         f.SetAttr(0x20);
         f.Say(Text("abc de") + Code(0x20));
         f.Say("f");
         f.SayLn("");
       },
       {"{20}abc", "de{20} {20}f {20}"},
       ""},
  };
  for (const Case& c : cases) Check(c);

  SayOb f{0, 0, 1, 30, false, 0x20, 0x20};
  f.Say("See");
  f.SayAttr("red", 0x4F);
  f.Say("now");
  f.SayLn("");
  EXPECT_EQ(RowText(1, 1, 12), "See red now ");
}

TEST_F(RunningTextTest, FullLinesAreJustifiedAndTheLastLineIsNot) {
  RecordingSayOb f{0, 0, 1, 26, true, 0x07, 0x07};
  // The first line holds 23 columns and 4 gaps, so 3 blanks are missing. The pass runs backward
  // here: the gap before five gets none and the three to its left get one each.
  f.Say("one two three four five six");
  f.SayLn("");
  EXPECT_EQ(f.lines, (Lines{"{07}one  two  three  four five", "six {07}"}));
  EXPECT_TRUE(f.JustifyFlag());
  // The one justified line took one pass, which flipped the direction once, from backward to
  // forward.
  EXPECT_TRUE(ForwardPass);
}

TEST_F(RunningTextTest, TheScreenGetsEachLineAtTheIndent) {
  // With indent 5 the first letter stands in column 5: aaaa fills 5 to 8, and in the next row
  // bbbbb fills 5 to 9, the join blank 10, and cc 11 and 12.
  SayOb f{0, 0, 5, 10, false, 0x07, 0x07};
  f.Say("aaaa");
  f.SayAttr("bbbbb", 0x4F);
  f.SayLn("cc");
  EXPECT_EQ(RowText(1, 1, 10), "    aaaa  ");
  EXPECT_EQ(RowText(2, 1, 14), "    bbbbb cc  ");
  EXPECT_EQ(screen().At(1, 8).attr, 0x07);
  EXPECT_EQ(screen().At(2, 5).attr, 0x4F);
  EXPECT_EQ(screen().At(2, 10).attr, 0x07) << "the join blank after the closing code";
  EXPECT_EQ(screen().CursorRow(), 3);
}

}  // namespace
}  // namespace orato::testing
