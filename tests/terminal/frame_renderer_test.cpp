#include "orato/platform/terminal/frame_renderer.h"

#include <gtest/gtest.h>

#include <string>

namespace orato::platform {
namespace {

int Count(const std::string& s, const std::string& what) {
  int n = 0;
  for (std::size_t p = s.find(what); p != std::string::npos; p = s.find(what, p + 1)) ++n;
  return n;
}

// A renderer that has sent its first frame: blanks in 0x07, the cursor hidden at 1,1.
class FrameRendererTest : public ::testing::Test {
 protected:
  void SetUp() override {
    image_.cells.fill(Cell{' ', 0x07});
    image_.cursor_visible = false;
    first_ = renderer_.Render(image_, kFits);
  }
  Cell& At(int row, int col) { return image_.cells[(row - 1) * kCols + (col - 1)]; }
  std::string Next() { return renderer_.Render(image_, kFits); }

  static constexpr TerminalSize kFits{25, 80};
  FrameRenderer renderer_;
  ScreenImage image_;
  std::string first_;
};

TEST_F(FrameRendererTest, FirstFrameDrawsEveryCellOverAClearedScreen) {
  EXPECT_EQ(first_.rfind("\x1b[0m\x1b[H\x1b[J\x1b[?25l\x1b[1;1H\x1b[0;37;40m", 0), 0u);
  for (int row = 1; row <= kRows; ++row) {
    EXPECT_EQ(Count(first_, "\x1b[" + std::to_string(row) + ";1H"), row == 1 ? 2 : 1) << row;
  }
  EXPECT_EQ(Count(first_, " "), kRows * kCols);
  EXPECT_EQ(Count(first_, "\x1b[0;"), 1);  // one pen for the whole screen
}

TEST_F(FrameRendererTest, NothingChangedSendsNothing) {
  EXPECT_EQ(Next(), "");
}

TEST_F(FrameRendererTest, OneChangedCellIsPlacedColouredAndTheCursorPutBack) {
  At(3, 5) = {'A', 0x1E};  // yellow on blue: PC 6|8 and 1 are ANSI 3|8 and 4
  EXPECT_EQ(Next(), "\x1b[3;5H\x1b[0;93;44mA\x1b[1;1H");
  EXPECT_EQ(Next(), "");
}

TEST_F(FrameRendererTest, ARunIsOneMoveAndOnlyAttributeChangesAreSent) {
  At(5, 10) = {'a', 0x07};
  At(5, 11) = {'b', 0x87};  // blinks: drawn by the host, without SGR 5
  At(5, 12) = {'c', 0x0C};
  At(5, 13) = {'d', 0x0C};
  At(5, 20) = {0x01, 0x14};  // a second run; control bytes show as glyphs
  At(7, 80) = {0xDB, 0x41};
  EXPECT_EQ(Next(),
            "\x1b[5;10H\x1b[0;37;40mab\x1b[91mcd"
            "\x1b[5;20H\x1b[31;44m\xe2\x98\xba"
            "\x1b[7;80H\x1b[34;41m\xe2\x96\x88"
            "\x1b[1;1H");
}

TEST_F(FrameRendererTest, AttributeChangeAloneRedrawsTheCell) {
  At(1, 1).attr = 0x70;
  EXPECT_EQ(Next(), "\x1b[1;1H\x1b[0;30;47m \x1b[1;1H");
}

TEST_F(FrameRendererTest, CursorShowsHidesAndMovesWithoutRedrawingCells) {
  image_.cursor_visible = true;
  EXPECT_EQ(Next(), "\x1b[?25h");
  image_.cursor_row = 10;
  image_.cursor_col = 20;
  EXPECT_EQ(Next(), "\x1b[10;20H");
  // Hidden before any cell is drawn, so that it never runs across the screen.
  image_.cursor_visible = false;
  At(2, 2).ch = 'x';
  EXPECT_EQ(Next(), "\x1b[?25l\x1b[2;2H\x1b[0;37;40mx\x1b[10;20H");
}

TEST_F(FrameRendererTest, InvalidateRedrawsEverything) {
  renderer_.Invalidate();
  EXPECT_EQ(Next(), first_);
}

TEST_F(FrameRendererTest, ASmallTerminalShowsTheNoticeOnceThenTheScreenAgain) {
  const std::string notice = renderer_.Render(image_, {20, 60});
  EXPECT_EQ(notice, "\x1b[0m\x1b[H\x1b[J\x1b[?25l\x1b[10;15HTerminal size 60x20, needs 80x24");
  At(1, 1).ch = 'x';
  EXPECT_EQ(renderer_.Render(image_, {20, 60}), "");
  // Too narrow for one line: two, each centred.
  EXPECT_EQ(renderer_.Render(image_, {10, 20}),
            "\x1b[0m\x1b[H\x1b[J\x1b[?25l\x1b[5;1HTerminal size 20x10\x1b[6;5Hneeds 80x24");
  // Large enough: all of it, with the change made meanwhile.
  const std::string back = renderer_.Render(image_, {40, 120});
  EXPECT_EQ(back.rfind("\x1b[0m\x1b[H\x1b[J", 0), 0u);
  EXPECT_NE(back.find("\x1b[1;1H\x1b[0;37;40mx "), std::string::npos);
  EXPECT_EQ(Count(back, " "), kRows * kCols - 1);
}

TEST_F(FrameRendererTest, LastFrameGivesTheTerminalItsCursorAndColoursBack) {
  At(24, 1) = {'!', 0x0E};
  image_.cursor_row = 25;
  // The cursor shape was never changed, nor said: it is left as it is.
  EXPECT_EQ(renderer_.RenderLast(image_, kFits),
            "\x1b[24;1H\x1b[0;93;40m!\x1b[0m\x1b[25;1H\x1b[J\x1b[?25h");
}

TEST_F(FrameRendererTest, EveryGiveBackLeavesTheShellAClearedLineBelowWhatShows) {
  // An end at a prompt: the cursor above the last text, which the shell must not
  // overwrite; a blank in a colour shows too.
  At(10, 1) = {'x', 0x0E};
  At(12, 40) = {' ', 0x10};
  image_.cursor_row = 3;
  Next();
  EXPECT_EQ(renderer_.Restore(kFits), "\x1b[0m\x1b[13;1H\x1b[J\x1b[?25h");
  // Something on the last row: the terminal scrolls up one for the shell's line.
  At(25, 80) = {'z', 0x07};
  Next();
  EXPECT_EQ(renderer_.Restore(kFits), "\x1b[0m\x1b[25;1H\n\x1b[J\x1b[?25h");
  // On a taller terminal the rows below the PC's are free.
  renderer_.Render(image_, {30, 90});
  EXPECT_EQ(renderer_.Restore({30, 90}), "\x1b[0m\x1b[26;1H\x1b[J\x1b[?25h");
  // While the size notice shows: below the notice.
  renderer_.Render(image_, {20, 60});
  EXPECT_EQ(renderer_.Restore({20, 60}), "\x1b[0m\x1b[11;1H\x1b[J\x1b[?25h");
}

TEST_F(FrameRendererTest, TwentyFourRowsShowTheRowsThatHoldTheTextAndTheCursor) {
  constexpr TerminalSize k24{24, 80};
  At(1, 1) = {'a', 0x07};
  At(24, 1) = {'b', 0x07};
  image_.cursor_row = 24;
  renderer_.Invalidate();
  const std::string rows_1_to_24 = renderer_.Render(image_, k24);
  EXPECT_EQ(FrameRenderer::ViewTop(image_, k24), 1);
  EXPECT_NE(rows_1_to_24.find("\x1b[1;1H\x1b[0;37;40ma"), std::string::npos);
  EXPECT_NE(rows_1_to_24.find("\x1b[24;1H"), std::string::npos);
  EXPECT_EQ(rows_1_to_24.find("\x1b[25;"), std::string::npos);
  EXPECT_EQ(Count(rows_1_to_24, " "), 24 * kCols - 2);
  EXPECT_TRUE(rows_1_to_24.ends_with("\x1b[24;1H"));  // the cursor on its own row
  // Row 25 used: the view moves down a row, all of it drawn again.
  At(25, 1) = {'c', 0x07};
  image_.cursor_row = 25;
  EXPECT_EQ(FrameRenderer::ViewTop(image_, k24), 2);
  const std::string rows_2_to_25 = renderer_.Render(image_, k24);
  EXPECT_EQ(rows_2_to_25.rfind("\x1b[0m\x1b[H\x1b[J", 0), 0u);
  EXPECT_EQ(rows_2_to_25.find('a'), std::string::npos);
  EXPECT_NE(rows_2_to_25.find("\x1b[23;1Hb"), std::string::npos);
  EXPECT_NE(rows_2_to_25.find("c"), std::string::npos);
  EXPECT_TRUE(rows_2_to_25.ends_with("\x1b[24;1H"));
  EXPECT_EQ(renderer_.Restore(k24), "\x1b[0m\x1b[24;1H\n\x1b[J\x1b[?25h");
  // The cursor alone on row 25 moves the view too.
  At(25, 1) = {' ', 0x07};
  EXPECT_EQ(FrameRenderer::ViewTop(image_, k24), 2);
  image_.cursor_row = 10;
  EXPECT_EQ(FrameRenderer::ViewTop(image_, k24), 1);
  EXPECT_EQ(FrameRenderer::ViewTop(image_, kFits), 1);
}

TEST_F(FrameRendererTest, LastFrameOnASmallTerminalDrawsWhatFits) {
  renderer_.Render(image_, {20, 60});  // the notice
  At(1, 60) = {'a', 0x07};
  At(1, 61) = {'b', 0x07};
  At(21, 1) = {'c', 0x07};
  image_.cursor_row = 25;
  image_.cursor_col = 70;
  const std::string last = renderer_.RenderLast(image_, {20, 60});
  EXPECT_EQ(last.rfind("\x1b[0m\x1b[H\x1b[J", 0), 0u);
  EXPECT_NE(last.find("a"), std::string::npos);
  EXPECT_EQ(last.find("b"), std::string::npos);
  EXPECT_EQ(last.find("c"), std::string::npos);
  EXPECT_EQ(Count(last, " "), 20 * 60 - 1);                        // the cells that fit
  EXPECT_TRUE(last.ends_with("\x1b[0m\x1b[2;1H\x1b[J\x1b[?25h"));  // below row 1's "a"
}

TEST_F(FrameRendererTest, BlinkingCellsAloneChangeWithThePhase) {
  At(3, 3) = {'X', 0x8E};
  At(3, 5) = {'Y', 0x1E};
  At(4, 1) = {' ', 0x9E};  // a blinking blank looks the same in both phases
  At(4, 2) = {'Z', 0xC4};  // red on red: nothing to see either way
  EXPECT_TRUE(renderer_.Blinks(image_, kFits));
  EXPECT_FALSE(renderer_.Blinks(image_, {23, 80}));  // only the size notice shows
  EXPECT_EQ(Next(),
            "\x1b[3;3H\x1b[0;93;40mX\x1b[3;5H\x1b[44mY"
            "\x1b[4;1H \x1b[31;41mZ\x1b[1;1H");
  EXPECT_EQ(renderer_.Render(image_, kFits, BlinkPhase::kHidden),
            "\x1b[3;3H\x1b[0;30;40m \x1b[1;1H");
  EXPECT_EQ(renderer_.Render(image_, kFits, BlinkPhase::kHidden), "");
  EXPECT_EQ(Next(), "\x1b[3;3H\x1b[0;93;40mX\x1b[1;1H");
  At(3, 3).attr = 0x0E;
  At(4, 2).attr = 0x44;
  EXPECT_FALSE(renderer_.Blinks(image_, kFits));
}

TEST_F(FrameRendererTest, AFewUnchangedCellsAreWrittenAgainRatherThanMovedOver) {
  At(6, 1) = {'a', 0x07};
  At(6, 3) = {'b', 0x07};   // one blank between: cheaper than a cursor move
  At(6, 20) = {'c', 0x07};  // far away: a move of its own
  EXPECT_EQ(Next(), "\x1b[6;1H\x1b[0;37;40ma b\x1b[6;20Hc\x1b[1;1H");
  // A new blink phase touches the blinking cells alone, however close.
  At(8, 1) = {'x', 0x87};
  At(8, 3) = {'y', 0x87};
  At(8, 2) = {' ', 0x00};
  Next();
  EXPECT_EQ(renderer_.Render(image_, kFits, BlinkPhase::kHidden),
            "\x1b[8;1H\x1b[0;30;40m \x1b[8;3H \x1b[1;1H");
}

TEST_F(FrameRendererTest, TheLastFrameShowsBlinkingCellsWithSgr5WhereWanted) {
  At(2, 2) = {'X', 0x8E};
  Next();
  renderer_.Render(image_, kFits, BlinkPhase::kHidden);
  image_.cursor_visible = true;
  EXPECT_EQ(renderer_.RenderLast(image_, kFits),
            "\x1b[2;2H\x1b[0;93;40;5mX\x1b[0m\x1b[3;1H\x1b[J\x1b[?25h");

  FrameOptions linux_console;
  linux_console.blink_after_end = false;  // SGR 5 is a bright background there
  FrameRenderer plain(linux_console);
  plain.Render(image_, kFits, BlinkPhase::kHidden);
  EXPECT_EQ(plain.RenderLast(image_, kFits),
            "\x1b[2;2H\x1b[0;93;40mX\x1b[0m\x1b[3;1H\x1b[J\x1b[?25h");
}

TEST_F(FrameRendererTest, MonochromeDrawsNoColoursAndBlanksTheInvisibleAttributes) {
  FrameOptions options;
  options.colour = ColourMode::kMonochrome;
  FrameRenderer mono(options);
  mono.Render(image_, kFits);
  At(1, 1) = {'a', 0x0F};
  At(1, 2) = {'b', 0x01};
  At(1, 3) = {'c', 0x70};
  At(1, 4) = {'d', 0x08};
  At(1, 5) = {'e', 0x88};
  At(1, 6) = {'f', 0x87};
  EXPECT_EQ(mono.Render(image_, kFits),
            "\x1b[1;1H\x1b[0;1ma\x1b[22;4mb\x1b[24;7mc\x1b[27m  f\x1b[1;1H");
  EXPECT_EQ(mono.Render(image_, kFits, BlinkPhase::kHidden), "\x1b[1;6H\x1b[0m \x1b[1;1H");
  // Yellow and white both show as high intensity: nothing to redraw.
  At(1, 1).attr = 0x0E;
  At(1, 4).attr = 0x00;
  EXPECT_EQ(mono.Render(image_, kFits, BlinkPhase::kHidden), "");
}

TEST_F(FrameRendererTest, WithoutUtf8GlyphsBecomeAsciiLookAlikes) {
  FrameOptions options;
  options.utf8 = false;
  FrameRenderer ascii(options);
  ascii.Render(image_, kFits);
  At(1, 1) = {0xC9, 0x07};
  At(1, 2) = {0xCD, 0x07};
  At(1, 3) = {0x82, 0x07};
  At(1, 4) = {0x10, 0x07};
  EXPECT_EQ(ascii.Render(image_, kFits), "\x1b[1;1H\x1b[0;37;40m+=e>\x1b[1;1H");
}

TEST_F(FrameRendererTest, TheCursorShapeFoundComesBackExactly) {
  FrameOptions options;
  options.shapes = CursorShapes(6, Adapter::kColour);  // a steady bar
  FrameRenderer r(options);
  image_.cursor_visible = true;
  image_.cursor_shape = options.shapes.start_shape();
  EXPECT_EQ(r.Render(image_, kFits).find(" q"), std::string::npos);  // it has it already
  image_.cursor_shape = 0x0007;
  EXPECT_EQ(r.Render(image_, kFits), "\x1b[1 q");
  image_.cursor_shape = options.shapes.start_shape();
  EXPECT_EQ(r.Render(image_, kFits), "\x1b[6 q");
  image_.cursor_shape = 0x2000;  // hidden at the end: the one found all the same
  image_.cursor_visible = false;
  EXPECT_TRUE(r.RenderLast(image_, kFits).ends_with("\x1b[0m\x1b[6 q\x1b[1;1H\x1b[J\x1b[?25h"));
  EXPECT_EQ(r.Restore(kFits), "\x1b[0m\x1b[6 q\x1b[1;1H\x1b[J\x1b[?25h");

  // Not said, but changed: the terminal's default is the nearest.
  FrameRenderer unknown;
  image_.cursor_visible = true;
  image_.cursor_shape = 0x0007;
  EXPECT_NE(unknown.Render(image_, kFits).find("\x1b[1 q"), std::string::npos);
  EXPECT_EQ(unknown.Restore(kFits), "\x1b[0m\x1b[0 q\x1b[1;1H\x1b[J\x1b[?25h");
}

TEST(FrameRendererOpeningTest, ScrollsAWholeScreenIntoTheScrollback) {
  EXPECT_EQ(FrameRenderer::Opening({30, 100}),
            "\x1b[0m\x1b[30;1H" + std::string(30, '\n') + "\x1b[H");
}

}  // namespace
}  // namespace orato::platform
