// Attribute codes, the effective width, and writing a line run by run.
#include <gtest/gtest.h>

#include "tests/formatter/formatter_fixture.h"

namespace orato::testing {
namespace {

using platform::Cell;

// Follows attribute codes from the text that holds them to the cells of the in-memory screen.
// AttrStr and EffectiveWidth are checked on their results alone; the PutLine and PutIndented tests
// place the cursor or take it from the reset, write, and then look at cells, cursor and RunAttr.
// The attribute outlives a line, so a test that expects 0x07 needs a new formatter.
class LineOutputTest : public FormatterTest {
 protected:
  Cell At(int row, int col) { return screen().At(row, col); }
};

TEST_F(LineOutputTest, AttrStrSwitchesToItsAttributeAndBack) {
  SayOb f{0, 0, 1, 70, true, 0x07, 0x07};
  const Text before = f.AttrStr("abc", 0x4F);
  // The length is given because the text holds zero bytes, which would end a C string. The literal
  // is split after \x4F, or the hex escape would swallow "abc" too.
  EXPECT_EQ(before.View(), std::string_view("\x00\x4F"
                                            "abc\x00\x07",
                                            7));
  f.SetAttr(0x1E);
  EXPECT_EQ(Shown(f.AttrStr("abc", 0x4F)), "{4F}abc{1E}");
  EXPECT_EQ(Shown(before), "{4F}abc{07}");

  struct Case {
    int text_length;
    const char* tail;  // what the result ends with after the text
  };
  // A text holds 255 bytes and the opening code takes two. With 251 characters the closing code
  // just fits (2 + 251 + 2); with 252 only its marker does; from 253 on nothing of it is left.
  const Case cases[] = {{251, "{1E}"}, {252, "{}"}, {253, ""}, {255, ""}};
  for (const Case& c : cases) {
    const Text r = f.AttrStr(Of(std::string(c.text_length, 'x')), 0x4F);
    EXPECT_EQ(r.Length(), 255) << c.text_length;
    const std::string shown = Shown(r);
    EXPECT_EQ(shown.substr(shown.size() - std::string(c.tail).size()), c.tail) << c.text_length;
    EXPECT_EQ(shown.substr(0, 5), "{4F}x");
  }
}

TEST_F(LineOutputTest, EffectiveWidthCountsCodesAsNoColumns) {
  struct Case {
    int width;
    Text text;
    int want;
    const char* what;
  };
  const std::string nine(9, 'n');
  // A code met within the width so far adds 2 to it, which can bring a later code into reach. For
  // two codes at width 10, the one at position 1 gives 12 and the one at 3 gives 14. Nine letters
  // put a code at position 10, still inside; ten put it at 11, outside.
  const Case cases[] = {
      {10, "abc", 10, "short text"},
      {10, Code(0x4F) + Of(std::string(12, 'a')), 12, "code in front"},
      {10, Of(nine) + Code(0x4F) + Of(nine), 12, "code at position 10 still counts"},
      {10, Of(nine + "n") + Code(0x4F) + Of(std::string(8, 'a')), 10, "code at 11 does not"},
      {10, Code(1) + Code(2) + Of(std::string(20, 'a')), 14, "two codes"},
      {10, "", 10, "empty"},
      {10, Code(0) + Code(0x20) + "a", 14, "any attribute byte is skipped"},
      {10, Text("abc") + Text::Char(SayOb::kMarker), 12, "a marker at the very end"},
      // Mended: width 0 counts as 1, and the count stops at 255 instead of wrapping.
      {0, "abc", 1, "width 0"},
      {0, Code(7) + "abc", 3, "width 0, code in front"},
      {253, Code(7) + Of(std::string(200, 'a')), 255, "253 + 2 fits a byte"},
      {254, Code(7) + Of(std::string(200, 'a')), 255, "254 + 2 would wrap to 0"},
      {255, Code(7) + Of(std::string(200, 'a')), 255, "255 + 2 would wrap to 1"},
      {252, Code(7) + Of(std::string(100, 'a')) + Code(8) + "b", 255, "252 + 4 would wrap"},
  };
  for (const Case& c : cases) {
    RecordingSayOb f{0, 0, 1, static_cast<std::uint8_t>(c.width), false, 7, 7};
    EXPECT_EQ(f.EffectiveWidth(c.text), c.want) << c.what;
  }
}

TEST_F(LineOutputTest, PutLineWritesEachRunInTheAttributeBeforeIt) {
  SayOb f{0, 0, 1, 70, false, 0x07, 0x07};
  screen().SetCursor(3, 5);
  f.PutLine(Text("ab") + Code(0x4E) + "cd");
  EXPECT_EQ(At(3, 5), (Cell{'a', 0x07}));
  EXPECT_EQ(At(3, 6), (Cell{'b', 0x07}));
  EXPECT_EQ(At(3, 7), (Cell{'c', 0x4E}));
  EXPECT_EQ(At(3, 8), (Cell{'d', 0x4E}));
  EXPECT_EQ(At(3, 9), (Cell{' ', 0x07}));
  EXPECT_EQ(screen().CursorRow(), 4);
  EXPECT_EQ(screen().CursorCol(), 1);
  // The cells past the text keep 0x07, yet the formatter holds on to 0x4E for its next line.
  EXPECT_EQ(f.RunAttr(), 0x4E);

  // The next line carries the attribute over; a line without codes leaves it alone.
  f.PutLine("ef");
  EXPECT_EQ(At(4, 1), (Cell{'e', 0x4E}));
  EXPECT_EQ(At(4, 2), (Cell{'f', 0x4E}));
  EXPECT_EQ(f.RunAttr(), 0x4E);
  EXPECT_EQ(screen().CursorRow(), 5);
}

TEST_F(LineOutputTest, PutLineOfCodesOnlyWritesABlankLine) {
  struct Case {
    Text text;
    int run_attr;  // after the line
    const char* what;
  };
  const Case cases[] = {
      {Code(0x4F), 0x4F, "one code"},
      {Code(0x4F) + Code(0x1E), 0x1E, "the second of two codes decides"},
      {Text::Char(SayOb::kMarker), 0x07, "a marker without its attribute byte changes nothing"},
  };
  for (const Case& c : cases) {
    // SetUp runs once for the test, not for each case, so the screen is cleared here.
    platform::ResetMachine();
    SayOb f{0, 0, 1, 70, false, 0x07, 0x07};
    screen().SetCursor(2, 10);
    f.PutLine(c.text);
    EXPECT_EQ(f.RunAttr(), c.run_attr) << c.what;
    // Compares the whole screen with a new one: a code alone must not even recolour a cell.
    EXPECT_EQ(screen().Cells(), platform::PcScreen().Cells()) << c.what;
    EXPECT_EQ(screen().CursorRow(), 3) << c.what;
    EXPECT_EQ(screen().CursorCol(), 1) << c.what;
  }
}

TEST_F(LineOutputTest, AMarkerCutOffAtTheEndEndsTheLineAfterTheRunBeforeIt) {
  SayOb f{0, 0, 1, 70, false, 0x07, 0x07};
  f.PutLine(Code(0x1E) + "ab" + Text::Char(SayOb::kMarker));
  EXPECT_EQ(At(1, 1), (Cell{'a', 0x1E}));
  EXPECT_EQ(At(1, 2), (Cell{'b', 0x1E}));
  EXPECT_EQ(f.RunAttr(), 0x1E);
  EXPECT_EQ(screen().CursorRow(), 2);
  EXPECT_EQ(screen().CursorCol(), 1);
}

TEST_F(LineOutputTest, PutIndentedStartsAtTheIndentOrWhereTheCursorIs) {
  struct Case {
    int indent;
    int cursor_col;
    int text_col;
  };
  // An indent from 1 to 80 moves the cursor to that column, even backwards from 30 to 5. 0 and 81
  // lie off the row and leave it where it was. Text in column 80 still moves the cursor down just
  // one row.
  const Case cases[] = {{5, 1, 5}, {5, 30, 5}, {0, 12, 12}, {81, 7, 7}, {80, 1, 80}};
  for (const Case& c : cases) {
    platform::ResetMachine();
    SayOb f{0, 0, static_cast<std::uint8_t>(c.indent), 70, false, 0x07, 0x07};
    screen().SetCursor(4, c.cursor_col);
    f.PutIndented("x");
    EXPECT_EQ(At(4, c.text_col).ch, 'x') << c.indent << " from " << c.cursor_col;
    EXPECT_EQ(screen().CursorRow(), 5);
    EXPECT_EQ(screen().CursorCol(), 1);
  }
}

// Hands every line on to the library's writer, which comes back here for each remainder.
class ForwardingSayOb : public SayOb {
 public:
  using SayOb::SayOb;
  // The call names SayOb's version outright; a plain PutLine would come back to this override
  // without end.
  void PutLine(Text text) override {
    calls.push_back(Shown(text));
    SayOb::PutLine(text);
  }
  std::vector<std::string> calls;
};

TEST_F(LineOutputTest, ADescendantsPutLineReceivesTheRemainderAfterEachCode) {
  ForwardingSayOb f{0, 0, 3, 70, false, 0x07, 0x07};
  f.PutIndented(Text("ab") + Code(0x4E) + "cd" + Code(0x07) + "ef");
  // Each call writes the run up to the next code and hands on what follows it, so two codes make
  // three calls. Only the last, with no code left, ends the line.
  EXPECT_EQ(f.calls, (std::vector<std::string>{"ab{4E}cd{07}ef", "cd{07}ef", "ef"}));
  EXPECT_EQ(RowText(1, 3, 6), "abcdef");
  EXPECT_EQ(At(1, 5).attr, 0x4E);
  EXPECT_EQ(screen().CursorRow(), 2) << "one line end for the whole line";

  f.calls.clear();
  f.SayLn("gh");
  // SayLn's line starts with the formatter's own attribute code, so the first call has an empty
  // run and the text arrives in the second.
  EXPECT_EQ(f.calls, (std::vector<std::string>{"{07}gh", "gh"}));
}

}  // namespace
}  // namespace orato::testing
