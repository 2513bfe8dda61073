// What the pages show: their layout, their colours and the pieces they are made of.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "orato/demo/build_tools.h"
#include "orato/demo/instances.h"
#include "tests/demo/demo_capture.h"

namespace orato::testing {
namespace {

using golden::Screen;

// Both ends are inclusive: a block of one row has first equal to last.
struct Block {
  int first, last;  // rows
};

// Compares characters only, so a row of blanks in any attribute is blank.
bool BlankRow(const Screen& s, int row) {
  return s.RowText(row) == std::string(80, ' ');
}

// Returns 0 for a blank row, which can't be mistaken for a column since these count from 1.
int FirstUsedCol(const Screen& s, int row) {
  for (int c = 1; c <= 80; ++c) {
    if (s.At(row, c).ch != ' ') return c;
  }
  return 0;
}

int LastUsedCol(const Screen& s, int row) {
  for (int c = 80; c >= 1; --c) {
    if (s.At(row, c).ch != ' ') return c;
  }
  return 0;
}

// The groups of written rows above the row of the prompt.
std::vector<Block> Blocks(const Screen& s) {
  std::vector<Block> blocks;
  // Stops short of the cursor's row, so the prompt is never a block. With rows 1, 3 and 4 written
  // and the cursor on row 7, the result is {1, 1} and {3, 4}.
  for (int r = 1; r < s.cursor_row; ++r) {
    if (BlankRow(s, r)) continue;
    if (!blocks.empty() && blocks.back().last == r - 1) {
      blocks.back().last = r;
    } else {
      blocks.push_back({r, r});
    }
  }
  return blocks;
}

// Row 0 means that nothing was found; callers check it before they use the place.
struct Place {
  int row = 0, col = 0;
};

// Searches row by row, so a text broken over two rows isn't found. The offset in the row counts
// from 0, hence the 1 added for the column.
Place Find(const Screen& s, const std::string& text) {
  for (int r = 1; r <= 25; ++r) {
    const std::size_t at = s.RowText(r).find(text);
    if (at != std::string::npos) return {r, static_cast<int>(at) + 1};
  }
  return {};
}

// The next character after a place, in reading order, that is not a blank.
platform::Cell NextCharAfter(const Screen& s, Place p) {
  // The cell at p has index (row - 1) * 80 + col - 1; leaving out the - 1 starts just after it.
  // From row 3, column 80 this gives 240, which is row 4, column 1.
  for (int i = (p.row - 1) * 80 + p.col; i < 25 * 80; ++i) {
    const platform::Cell& c = s.cells[static_cast<std::size_t>(i)];
    if (c.ch != ' ') return c;
  }
  return {};
}

// The characters written in one attribute, rows joined and blank runs shown as one.
std::string TextInAttr(const Screen& s, std::uint8_t attr) {
  std::string out;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (s.At(r, c).attr != attr) continue;
      const char ch = static_cast<char>(s.At(r, c).ch);
      // A blank is kept only after a character that isn't one, which drops leading blanks and
      // shortens runs to a single blank.
      if (ch != ' ' || (!out.empty() && out.back() != ' ')) out += ch;
    }
    // The end of a row counts as a blank, so words on two rows don't run together.
    if (!out.empty() && out.back() != ' ') out += ' ';
  }
  while (!out.empty() && out.back() == ' ') out.pop_back();
  return out;
}

// A paragraph's rows: its first line indented five more, the others starting at
// `left`; each line but the last reaching `right` when justified, none passing it.
::testing::AssertionResult IsParagraph(const Screen& s, Block b, int left, int right,
                                       bool justified) {
  if (b.last == b.first) return ::testing::AssertionFailure() << "a single line";
  bool ragged = false;
  for (int r = b.first; r <= b.last; ++r) {
    const int first = FirstUsedCol(s, r), last = LastUsedCol(s, r);
    // The first line may start further right than left + 5, since justification can widen the
    // blanks of its indent. The other lines must start exactly at left: with left 5, the first
    // starts at column 10 or later and the rest at 5.
    if (r == b.first ? first < left + 5 : first != left) {
      return ::testing::AssertionFailure() << "row " << r << " starts at column " << first;
    }
    if (last > right) {
      return ::testing::AssertionFailure() << "row " << r << " ends at column " << last;
    }
    if (r < b.last && last < right) {
      if (justified) {
        return ::testing::AssertionFailure() << "row " << r << " ends at column " << last;
      }
      ragged = true;
    }
  }
  // A last line that reaches the margin is taken as widened, even if its words happened to fill
  // it, so the texts checked here must end in a shorter line.
  if (LastUsedCol(s, b.last) == right) {
    return ::testing::AssertionFailure() << "the last line is widened to the margin";
  }
  // A paragraph expected to be ragged needs at least one short line before its last; otherwise it
  // would look the same as a justified one.
  if (!justified && !ragged) return ::testing::AssertionFailure() << "every line is full";
  return ::testing::AssertionSuccess();
}

// What a piece shows: its bytes without the attribute codes (a marker 0 and the
// attribute byte after it).
std::string WithoutCodes(const Text& t) {
  std::string out;
  for (int i = 1; i <= t.Length(); ++i) {
    if (t.At(i) == SayOb::kMarker) {
      // Steps over the attribute byte too, whatever its value, so that it can't show up as a
      // character: 0, 0x0c, 'A' gives "A".
      ++i;
    } else {
      out += static_cast<char>(t.At(i));
    }
  }
  return out;
}

// Uses EXPECT because the ASSERT macros return without a value and can't stand in a function that
// returns one. There is one page start fewer than there are waits, since page 1 has none before
// it.
const DemoCapture& TheRun() {
  const DemoCapture& run = CaptureDemo();
  EXPECT_EQ(run.waits.size(), 9u);
  EXPECT_EQ(run.page_starts.size(), 8u);
  return run;
}

// Page n is the screen at wait n, stored at index n - 1. If the run had too few waits, at() throws
// instead of reading past the end.
const Screen& Page(int n) {
  return TheRun().waits.at(static_cast<std::size_t>(n - 1));
}

TEST(Pages, EveryPieceKeepsWithinSixtySevenBytesWithBlanksOnlyInside) {
  const DemoCapture& run = TheRun();
  ASSERT_FALSE(run.pieces.empty());
  for (const ScriptPiece& p : run.pieces) {
    const Text& t = p.bytes;
    EXPECT_LE(t.Length(), 67) << "page " << p.page << ": " << t.Str();
    const std::string shown = WithoutCodes(t);
    if (shown.empty()) continue;  // the empty SayLn of a page end or a blank line
    // The one exception: page 7's example begins with the blank of its own text.
    if (shown != " White on Brown and Green") {
      EXPECT_NE(shown.front(), ' ') << "page " << p.page << ": " << shown;
    }
    EXPECT_NE(shown.back(), ' ') << "page " << p.page << ": " << shown;
  }
}

TEST(Pages, ToolNamesAreCutToTheirRoomWithoutABlankAtTheEnd) {
  EXPECT_EQ(ToolName("clang 14.0.6", 62).Str(), "clang 14.0.6");
  EXPECT_EQ(ToolName("GNU C++ 12.2.0", 14).Str(), "GNU C++ 12.2.0");
  // The cut at 8 leaves "GNU C++ " and the blank at its end goes too, so the result has 7
  // characters. The line above is the exact fit: 14 characters in a room of 14.
  EXPECT_EQ(ToolName("GNU C++ 12.2.0", 8).Str(), "GNU C++");  // no blank left at the cut
  const std::string long_name = "Some Compiler Collection " + std::string(80, '9');
  EXPECT_EQ(ToolName(long_name, 62).Length(), 62);
}

TEST(Pages, BlocksAreSeparatedByOneBlankRowAndTheKeyPromptByTwo) {
  // Opening, headings and paragraphs on each screen; the last one is the final prompt's.
  const int kBlocks[] = {4, 4, 5, 4, 5, 3, 5, 5, 5};
  for (int page = 1; page <= 9; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    const Screen& s = Page(page);
    const std::vector<Block> blocks = Blocks(s);
    ASSERT_EQ(blocks.size(), static_cast<std::size_t>(kBlocks[page - 1]));
    EXPECT_EQ(blocks.front().first, 1);
    for (std::size_t i = 1; i < blocks.size(); ++i) {
      // A distance of 2 between the rows leaves exactly one blank row.
      EXPECT_EQ(blocks[i].first, blocks[i - 1].last + 2) << "block " << i + 1;
    }
    const int prompt = s.cursor_row;
    const std::string text =
        page < 9 ? "Press any key to continue." : "Press any key to exit demo.";
    // Centres the prompt: the 26 characters of the first text and the 27 of the second both give
    // 40 - 13 = 27.
    const int col = 40 - static_cast<int>(text.size()) / 2;
    // A distance of 3 leaves two blank rows above the key prompt; the final prompt has one, like
    // any block.
    EXPECT_EQ(prompt, blocks.back().last + (page < 9 ? 3 : 2));
    EXPECT_EQ(s.RowText(prompt, col, static_cast<int>(text.size())), text);
    EXPECT_EQ(FirstUsedCol(s, prompt), col);
    EXPECT_EQ(LastUsedCol(s, prompt), col + static_cast<int>(text.size()) - 1);
    for (int c = col; c < col + static_cast<int>(text.size()); ++c) {
      EXPECT_EQ(s.At(prompt, c).attr, 0x0c) << "column " << c;
    }
    for (int r = prompt + 1; r <= 25; ++r) EXPECT_TRUE(BlankRow(s, r)) << "row " << r;
  }
}

TEST(Pages, AfterEachPageEndTheScreenIsEmptyWithTheCursorAtTheTopLeft) {
  const DemoCapture& run = TheRun();
  for (std::size_t i = 0; i < run.page_starts.size(); ++i) {
    // The first recorded start belongs to page 2, hence i + 2.
    SCOPED_TRACE("before page " + std::to_string(i + 2));
    const Screen& s = run.page_starts[i];
    for (const platform::Cell& c : s.cells) ASSERT_EQ(c, (platform::Cell{' ', 0x0e}));
    EXPECT_EQ(s.cursor_row, 1);
    EXPECT_EQ(s.cursor_col, 1);
  }
}

TEST(Pages, FirstParagraphFollowsTheOpeningAtRowThreeWithoutIndent) {
  const Screen& s = Page(1);
  EXPECT_EQ(s.RowText(3, 1, 6), "These ");
  EXPECT_EQ(s.At(3, 1).attr, 0x0a);
}

TEST(Pages, ColouredLettersStandSideBySideThenTheTextGoesOnInLightBlue) {
  struct Case {
    int page;
    std::string word;
    std::vector<std::uint8_t> attrs;
  };
  // One attribute for each character of the word. The last 0x09 of "SPECTRA." is for its full
  // stop, which is already back in light blue.
  const Case cases[] = {
      {1, "COLORS", {0x0c, 0x0e, 0x0a, 0x0b, 0x09, 0x0d}},
      {8, "SPECTRA.", {0xcf, 0xef, 0xaf, 0xbf, 0x9f, 0xdf, 0xff, 0x09}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    const Screen& s = Page(c.page);
    const Place at = Find(s, c.word);
    ASSERT_NE(at.row, 0);
    for (std::size_t i = 0; i < c.attrs.size(); ++i) {
      EXPECT_EQ(s.At(at.row, at.col + static_cast<int>(i)).attr, c.attrs[i]) << "letter " << i;
    }
    // The place of the word's last character, so that the search begins right behind the word.
    const Place after{at.row, at.col + static_cast<int>(c.word.size()) - 1};
    EXPECT_EQ(NextCharAfter(s, after).attr, 0x09);
  }
}

TEST(Pages, TextAfterEveryCallTemplateIsInTheInstancesColour) {
  const DemoCapture& run = TheRun();
  // Keyed by the address of the instance that received the piece; at() throws for a receiver that
  // isn't one of these three.
  const std::map<const SayOb*, std::uint8_t> colour = {
      {&Wide, 0x0a}, {&Medium, 0x09}, {&Narrow, 0x07}};
  // A template's closing bracket is the text ")" after a code for CallAttr.
  const Text closing = Text::Char(0) + Text::Char(CallAttr) + ")";
  for (int page = 1; page <= 9; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    std::vector<std::uint8_t> expected;
    for (const ScriptPiece& p : run.pieces) {
      if (p.page != page) continue;
      for (Text rest = p.bytes; Pos(closing, rest) > 0;) {
        expected.push_back(colour.at(p.receiver));
        // Pos counts from 1 and the closing text is three bytes long (marker, attribute, bracket).
        // Found at 10, the rest goes on from 13, so a piece with several templates adds its colour
        // once for each.
        rest = rest.Copy(Pos(closing, rest) + 3, 255);
      }
    }
    const Screen& s = Page(page);
    std::vector<std::uint8_t> seen;
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        // The attribute tells a template's bracket from one in ordinary text. Both lists are in
        // reading order, so comparing them checks the number of templates as well as the colour
        // after each.
        if (s.At(r, c).ch == ')' && s.At(r, c).attr == CallAttr) {
          seen.push_back(NextCharAfter(s, {r, c}).attr);
        }
      }
    }
    // Without this, a page with no templates at all would pass by comparing two empty lists.
    EXPECT_FALSE(expected.empty());
    EXPECT_EQ(seen, expected);
  }
}

TEST(Pages, PageFiveBodyStartsAtColumnFiveJustifiedToSeventyButTheLastLine) {
  const Screen& s = Page(5);
  const std::vector<Block> blocks = Blocks(s);
  ASSERT_GE(blocks.size(), 2u);
  // Block 0 is the heading. Columns 5 to 74 are 70 wide.
  EXPECT_TRUE(IsParagraph(s, blocks[1], 5, 74, true));
  EXPECT_EQ(s.At(blocks[1].first + 1, 5).attr, 0x09);
}

TEST(Pages, PageSixNarrowParagraphIsRaggedAndTheMediumOneAfterItJustified) {
  const Screen& s = Page(6);
  const std::vector<Block> blocks = Blocks(s);
  ASSERT_EQ(blocks.size(), 3u);
  // Columns 10 to 69 are 60 wide. The cell checked next is on the paragraph's second row, where
  // the text starts exactly at the left margin.
  EXPECT_TRUE(IsParagraph(s, blocks[1], 10, 69, false));
  EXPECT_EQ(s.At(blocks[1].first + 1, 10).attr, 0x07);
  EXPECT_TRUE(IsParagraph(s, blocks[2], 5, 74, true));
}

TEST(Pages, PageSevenChangesColourInsideBrownAndBlinksItsBlinkingExamples) {
  const Screen& s = Page(7);
  const Place brown = Find(s, "Brown");
  ASSERT_NE(brown.row, 0);
  // The first four letters share one attribute and the "n" has another, so the change falls inside
  // the word.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(s.At(brown.row, brown.col + i).attr, 0x6f);
  EXPECT_EQ(s.At(brown.row, brown.col + 4).attr, 0x2f);
  // The whole screen is collected, so this also fails if other text on the page has the attribute.
  EXPECT_EQ(TextInAttr(s, 0x8b), "LightCyan + blinking.");
  EXPECT_EQ(TextInAttr(s, 0xdc), "Light Red + blinking on Magenta.");
}

TEST(Pages, PageNineCreditsAreLightGreenAtTenJustifiedToSixtyThenTheFinalPrompt) {
  const Screen& s = Page(9);
  const std::vector<Block> blocks = Blocks(s);
  ASSERT_EQ(blocks.size(), 5u);
  for (std::size_t i = 3; i < 5; ++i) {
    SCOPED_TRACE("credits paragraph " + std::to_string(i - 2));
    EXPECT_TRUE(IsParagraph(s, blocks[i], 10, 69, true));
    for (int r = blocks[i].first; r <= blocks[i].last; ++r) {
      // Covers the blanks between the words too, including those that justification added.
      for (int c = FirstUsedCol(s, r); c <= LastUsedCol(s, r); ++c) {
        ASSERT_EQ(s.At(r, c).attr, 0x0a) << "row " << r << ", column " << c;
      }
    }
  }
  EXPECT_EQ(s.cursor_row, blocks[4].last + 2);
}

}  // namespace
}  // namespace orato::testing
