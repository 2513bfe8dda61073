#include "orato/platform/terminal/frame_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "orato/platform/terminal/cursor_moves.h"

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
  // Without erases in the pen's colours, the PC's black is no erase's: every cell drawn,
  // row after row, each next one reached with CR LF.
  EXPECT_EQ(first_.rfind("\x1b[?25l\x1b[0m\x1b[H\x1b[J\x1b[0;37;40m", 0), 0u);
  EXPECT_EQ(Count(first_, "\r\n"), kRows - 1);
  EXPECT_EQ(Count(first_, " "), kRows * kCols);
  EXPECT_EQ(Count(first_, "\x1b[0;"), 1);  // one pen for the whole screen
  EXPECT_TRUE(first_.ends_with(std::string(kCols, ' ') + "\x1b[H"));
}

TEST_F(FrameRendererTest, NothingChangedSendsNothing) {
  EXPECT_EQ(Next(), "");
}

TEST_F(FrameRendererTest, OneChangedCellIsPlacedColouredAndTheCursorPutBack) {
  At(3, 5) = {'A', 0x1E};  // yellow on blue: PC 6|8 and 1 are ANSI 3|8 and 4
  // The pen stays as the last frame left it: only what differs is sent.
  EXPECT_EQ(Next(), "\x1b[3;5H\x1b[93;44mA\x1b[H");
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
            "\x1b[5;10Hab\x1b[91mcd"
            "\x1b[6C\x1b[31;44m\xe2\x98\xba"
            "\x1b[7;80H\x1b[34;41m\xe2\x96\x88"
            "\x1b[H");
}

TEST_F(FrameRendererTest, AttributeChangeAloneRedrawsTheCell) {
  At(1, 1).attr = 0x70;
  EXPECT_EQ(Next(), "\x1b[30;47m \r");  // the cursor was there already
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
  EXPECT_EQ(Next(), "\x1b[?25l\x1b[2H x\x1b[10;20H");  // a blank again is cheaper than 2;2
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
            "\x1b[0m\x1b[H\x1b[J\x1b[?25l\x1b[5HTerminal size 20x10\x1b[6;5Hneeds 80x24");
  // Large enough: all of it, with the change made meanwhile.
  const std::string back = renderer_.Render(image_, {40, 120});
  EXPECT_EQ(back.rfind("\x1b[?25l\x1b[0m\x1b[H\x1b[J\x1b[0;37;40mx ", 0), 0u);
  EXPECT_EQ(Count(back, " "), kRows * kCols - 1);
}

TEST_F(FrameRendererTest, LastFrameGivesTheTerminalItsCursorAndColoursBack) {
  At(24, 1) = {'!', 0x0E};
  image_.cursor_row = 25;
  // The cursor shape was never changed, nor said: it is left as it is.
  EXPECT_EQ(renderer_.RenderLast(image_, kFits), "\x1b[24H\x1b[93m!\x1b[0m\x1b[25H\x1b[J\x1b[?25h");
}

TEST_F(FrameRendererTest, EveryGiveBackLeavesTheShellAClearedLineBelowWhatShows) {
  // An end at a prompt: the cursor above the last text, which the shell must not
  // overwrite; a blank in a colour shows too.
  At(10, 1) = {'x', 0x0E};
  At(12, 40) = {' ', 0x10};
  image_.cursor_row = 3;
  Next();
  EXPECT_EQ(renderer_.Restore(kFits), "\x1b[0m\x1b[13H\x1b[J\x1b[?25h");
  // Something on the last row: the terminal scrolls up one for the shell's line.
  At(25, 80) = {'z', 0x07};
  Next();
  EXPECT_EQ(renderer_.Restore(kFits), "\x1b[0m\x1b[25H\n\x1b[J\x1b[?25h");
  // On a taller terminal the rows below the PC's are free.
  renderer_.Render(image_, {30, 90});
  EXPECT_EQ(renderer_.Restore({30, 90}), "\x1b[0m\x1b[26H\x1b[J\x1b[?25h");
  // While the size notice shows: below the notice.
  renderer_.Render(image_, {20, 60});
  EXPECT_EQ(renderer_.Restore({20, 60}), "\x1b[0m\x1b[11H\x1b[J\x1b[?25h");
}

TEST_F(FrameRendererTest, TwentyFourRowsShowTheRowsThatHoldTheTextAndTheCursor) {
  constexpr TerminalSize k24{24, 80};
  At(1, 1) = {'a', 0x07};
  At(24, 1) = {'b', 0x07};
  image_.cursor_row = 24;
  renderer_.Invalidate();
  const std::string rows_1_to_24 = renderer_.Render(image_, k24);
  EXPECT_EQ(FrameRenderer::ViewTop(image_, k24), 1);
  EXPECT_EQ(rows_1_to_24.rfind("\x1b[?25l\x1b[0m\x1b[H\x1b[J\x1b[0;37;40ma", 0), 0u);
  EXPECT_EQ(Count(rows_1_to_24, "\r\n"), 23);  // row after row, to the 24th
  EXPECT_EQ(rows_1_to_24.find("\x1b[25"), std::string::npos);
  EXPECT_EQ(Count(rows_1_to_24, " "), 24 * kCols - 2);
  EXPECT_TRUE(rows_1_to_24.ends_with("\r"));  // the cursor at the start of row 24
  // Row 25 used: the view moves down a row, all of it drawn again.
  At(25, 1) = {'c', 0x07};
  image_.cursor_row = 25;
  EXPECT_EQ(FrameRenderer::ViewTop(image_, k24), 2);
  const std::string rows_2_to_25 = renderer_.Render(image_, k24);
  EXPECT_EQ(rows_2_to_25.rfind("\x1b[?25l\x1b[0m\x1b[H\x1b[J", 0), 0u);
  EXPECT_EQ(rows_2_to_25.find('a'), std::string::npos);
  EXPECT_NE(rows_2_to_25.find("\r\nb" + std::string(kCols - 1, ' ') + "\r\nc"), std::string::npos);
  EXPECT_TRUE(rows_2_to_25.ends_with("\r"));
  EXPECT_EQ(renderer_.Restore(k24), "\x1b[0m\x1b[24H\n\x1b[J\x1b[?25h");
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
  EXPECT_EQ(last.rfind("\x1b[?25l\x1b[0m\x1b[H\x1b[J", 0), 0u);
  EXPECT_NE(last.find("a"), std::string::npos);
  EXPECT_EQ(last.find("b"), std::string::npos);
  EXPECT_EQ(last.find("c"), std::string::npos);
  EXPECT_EQ(Count(last, " "), 20 * 60 - 1);                      // the cells that fit
  EXPECT_TRUE(last.ends_with("\x1b[0m\x1b[2H\x1b[J\x1b[?25h"));  // below row 1's "a"
}

TEST_F(FrameRendererTest, BlinkingCellsAloneChangeWithThePhase) {
  At(3, 3) = {'X', 0x8E};
  At(3, 5) = {'Y', 0x1E};
  At(4, 1) = {' ', 0x9E};  // a blinking blank looks the same in both phases
  At(4, 2) = {'Z', 0xC4};  // red on red: nothing to see either way
  EXPECT_TRUE(renderer_.Blinks(image_, kFits));
  EXPECT_FALSE(renderer_.Blinks(image_, {23, 80}));  // only the size notice shows
  EXPECT_EQ(Next(),
            "\x1b[3;3H\x1b[93mX\x1b[C\x1b[44mY"
            "\r\n \x1b[31;41mZ\x1b[H");
  EXPECT_EQ(renderer_.Render(image_, kFits, BlinkPhase::kHidden), "\x1b[3;3H\x1b[30;40m \x1b[H");
  EXPECT_EQ(renderer_.Render(image_, kFits, BlinkPhase::kHidden), "");
  EXPECT_EQ(Next(), "\x1b[3;3H\x1b[93mX\x1b[H");
  At(3, 3).attr = 0x0E;
  At(4, 2).attr = 0x44;
  EXPECT_FALSE(renderer_.Blinks(image_, kFits));
}

TEST_F(FrameRendererTest, AFewUnchangedCellsAreWrittenAgainRatherThanMovedOver) {
  At(6, 1) = {'a', 0x07};
  At(6, 3) = {'b', 0x07};   // one blank between: cheaper than a cursor move
  At(6, 20) = {'c', 0x07};  // far away: a move of its own
  EXPECT_EQ(Next(), "\x1b[6Ha b\x1b[16Cc\x1b[H");
  // A new blink phase touches the blinking cells alone, however close.
  At(8, 1) = {'x', 0x87};
  At(8, 3) = {'y', 0x87};
  At(8, 2) = {' ', 0x00};
  Next();
  EXPECT_EQ(renderer_.Render(image_, kFits, BlinkPhase::kHidden), "\x1b[8H\x1b[30m \x1b[C \x1b[H");
}

TEST_F(FrameRendererTest, TheLastFrameShowsBlinkingCellsWithSgr5WhereWanted) {
  At(2, 2) = {'X', 0x8E};
  Next();
  renderer_.Render(image_, kFits, BlinkPhase::kHidden);
  image_.cursor_visible = true;
  EXPECT_EQ(renderer_.RenderLast(image_, kFits),
            "\x1b[2;2H\x1b[93;5mX\x1b[0m\x1b[3H\x1b[J\x1b[?25h");

  FrameOptions linux_console;
  linux_console.blink_after_end = false;  // SGR 5 is a bright background there
  FrameRenderer plain(linux_console);
  plain.Render(image_, kFits, BlinkPhase::kHidden);
  EXPECT_EQ(plain.RenderLast(image_, kFits), "\x1b[2;2H\x1b[93mX\x1b[0m\x1b[3H\x1b[J\x1b[?25h");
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
  EXPECT_EQ(mono.Render(image_, kFits), "\x1b[1ma\x1b[22;4mb\x1b[24;7mc\x1b[27m  f\r");
  EXPECT_EQ(mono.Render(image_, kFits, BlinkPhase::kHidden), "\x1b[5C \r");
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
  EXPECT_EQ(ascii.Render(image_, kFits), "+=e>\r");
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
  EXPECT_TRUE(r.RenderLast(image_, kFits).ends_with("\x1b[0m\x1b[6 q\x1b[H\x1b[J\x1b[?25h"));
  EXPECT_EQ(r.Restore(kFits), "\x1b[0m\x1b[6 q\x1b[H\x1b[J\x1b[?25h");

  // Not said, but changed: the terminal's default is the nearest.
  FrameRenderer unknown;
  image_.cursor_visible = true;
  image_.cursor_shape = 0x0007;
  EXPECT_NE(unknown.Render(image_, kFits).find("\x1b[1 q"), std::string::npos);
  EXPECT_EQ(unknown.Restore(kFits), "\x1b[0m\x1b[0 q\x1b[H\x1b[J\x1b[?25h");
}

// The ways of reaching and blanking cells that a terminal allows, each where it is the
// cheapest: a screen of blanks in 0x07 drawn first, then `before`, then `after`, whose
// frame is `want`.
struct PaintCase {
  const char* name;
  PaintAbilities paint;
  std::function<void(ScreenImage&)> before;
  std::function<void(ScreenImage&)> after;
  std::string want;
  ColourMode colour = ColourMode::kIndexed16;
  TerminalSize size = {25, 80};
};

void Put(ScreenImage& image, int row, int col, std::string_view text, std::uint8_t attr = 0x07) {
  for (char ch : text) {
    image.cells[(row - 1) * kCols + (col++ - 1)] = Cell{static_cast<std::uint8_t>(ch), attr};
  }
}
void Fill(ScreenImage& image, int row, int col, int n, std::uint8_t ch, std::uint8_t attr = 0x07) {
  for (int i = 0; i < n; ++i) image.cells[(row - 1) * kCols + (col + i - 1)] = Cell{ch, attr};
}

constexpr PaintAbilities kBce{true, true, false};
constexpr PaintAbilities kBceRep{true, true, true};

const PaintCase kPaintCases[] = {
    {"ElEndsARowWhereTheRestIsBlankInThePensColours", kBce,
     [](ScreenImage& s) { Put(s, 3, 1, "hello world"), Put(s, 9, 1, "x"); },
     [](ScreenImage& s) { Put(s, 3, 6, "      "); }, "\x1b[3;6H\x1b[K\x1b[H"},
    {"WithoutBceColouredBlanksAreWritten",
     {},
     [](ScreenImage& s) { Put(s, 3, 1, "hello world"), Put(s, 9, 1, "x"); },
     [](ScreenImage& s) { Put(s, 3, 6, "      "); },
     "\x1b[3;7H     \x1b[H"},
    {"AWiderTerminalIsNeverErasedPastThePcScreen",
     kBce,
     [](ScreenImage& s) { Put(s, 3, 1, "hello world"), Put(s, 9, 1, "x"); },
     [](ScreenImage& s) { Put(s, 3, 6, "      "); },
     "\x1b[3;6H\x1b[6X\x1b[H",
     ColourMode::kIndexed16,
     {25, 100}},
    {"EchBlanksAStretchAndTheCursorMovesOn", kBce,
     [](ScreenImage& s) { Fill(s, 2, 1, 20, 'a'), Put(s, 2, 30, "Z"); },
     [](ScreenImage& s) { Fill(s, 2, 1, 20, ' '), Put(s, 2, 25, "Y"); },
     "\x1b[B\x1b[20X\x1b[24CY\x1b[H"},
    {"AStretchInAnotherColourIsErasedInItsPen", kBce,
     [](ScreenImage& s) { Fill(s, 2, 1, 20, 'a'), Put(s, 2, 30, "Z"); },
     [](ScreenImage& s) { Fill(s, 2, 1, 20, ' ', 0x17); }, "\x1b[B\x1b[44m\x1b[20X\x1b[H"},
    {"MonochromeErasesInTheTerminalsColoursEverywhere",
     {false, true, false},
     [](ScreenImage& s) { Fill(s, 2, 1, 20, 'a'), Put(s, 2, 30, "Z"); },
     [](ScreenImage& s) { Fill(s, 2, 1, 20, ' '); },
     "\x1b[B\x1b[20X\x1b[H",
     ColourMode::kMonochrome},
    {"MonochromeBoldBlanksKeepTheirBold",
     {false, true, false},
     [](ScreenImage& s) { Fill(s, 2, 1, 4, 'a'), Put(s, 2, 30, "Z"); },
     [](ScreenImage& s) { Fill(s, 2, 1, 4, ' ', 0x0F); },
     "\x1b[B\x1b[1m    \x1b[H",
     ColourMode::kMonochrome},
    {"EdErasesAllThatFollowsWhenItIsBlank", kBce,
     [](ScreenImage& s) {
       Put(s, 1, 1, "the top stays");
       for (int r = 10; r <= 20; ++r) Fill(s, r, 1, 60, 'q');
     },
     [](ScreenImage& s) {
       for (int r = 10; r <= 20; ++r) Fill(s, r, 1, 60, ' ');
     },
     "\x1b[9B\x1b[J\x1b[H"},
    {"AScreenChangedEverywhereIsErasedAndDrawnAgain", kBce,
     [](ScreenImage& s) {
       for (int r = 1; r <= 25; ++r) Fill(s, r, 1, 80, 'x');
     },
     [](ScreenImage& s) {
       for (int r = 1; r <= 25; ++r) Fill(s, r, 1, 80, ' ');
       Put(s, 25, 80, "y");
     },
     "\x1b[H\x1b[J\x1b[25;80Hy\x1b[H"},
    {"RepRepeatsAGlyphWhereTheTerminalHasIt", kBceRep, [](ScreenImage&) {},
     [](ScreenImage& s) { Fill(s, 4, 1, 30, 0xCD); }, "\x1b[4H\xe2\x95\x90\x1b[29b\x1b[H"},
    // libvterm takes a REP that leaves the cursor on the last column as one that
    // filled it: the next glyph would wrap.
    {"RepNeverLeavesTheCursorOnTheLastColumn", kBceRep, [](ScreenImage&) {},
     [](ScreenImage& s) { Fill(s, 4, 70, 10, 0xCD); },
     "\x1b[4;70H\xe2\x95\x90\x1b[8b\xe2\x95\x90\x1b[H"},
    {"WithoutRepEachGlyphIsWritten", kBce, [](ScreenImage&) {},
     [](ScreenImage& s) { Fill(s, 4, 1, 3, 0xCD); },
     "\x1b[4H\xe2\x95\x90\xe2\x95\x90\xe2\x95\x90\x1b[H"},
    {"RelativeMovesWhereTheColumnIsCertain", kBce, [](ScreenImage&) {},
     [](ScreenImage& s) { Put(s, 5, 1, "a"), Put(s, 5, 10, "b"), Put(s, 4, 12, "c"); },
     "\x1b[4;12Hc\r\na\x1b[8Cb\x1b[H"},
    {"AbsoluteAfterAGlyphWhoseWidthIsTheTerminalsGuess", kBce, [](ScreenImage&) {},
     [](ScreenImage& s) { Fill(s, 5, 1, 1, 0xCD), Put(s, 5, 10, "b"); },
     "\x1b[5H\xe2\x95\x90\x1b[5;10Hb\x1b[H"},
};

void PrintTo(const PaintCase& c, std::ostream* os) {
  *os << c.name;
}

class FramePaintTest : public ::testing::TestWithParam<PaintCase> {};

TEST_P(FramePaintTest, ChoosesTheCheapestWayTheTerminalAllows) {
  const PaintCase& c = GetParam();
  FrameOptions options;
  options.colour = c.colour;
  options.paint = c.paint;
  FrameRenderer renderer(options);
  ScreenImage image;
  image.cells.fill(Cell{' ', 0x07});
  image.cursor_visible = false;
  renderer.Render(image, c.size);
  c.before(image);
  renderer.Render(image, c.size);
  c.after(image);
  EXPECT_EQ(renderer.Render(image, c.size), c.want);
}

INSTANTIATE_TEST_SUITE_P(Cases, FramePaintTest, ::testing::ValuesIn(kPaintCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(CursorMovesTest, TheCheapestMoveFromWhatIsKnown) {
  struct Case {
    CursorKnown from;
    int row, col;
    std::string want;
  };
  const Case cases[] = {
      {CursorKnown::At(2, 9), 2, 9, ""},
      {CursorKnown::At(2, 9), 2, 10, "\x1b[C"},
      {CursorKnown::At(2, 9), 2, 30, "\x1b[21C"},
      {CursorKnown::At(2, 9), 2, 7, "\b\b"},
      {CursorKnown::At(2, 9), 2, 2, "\x1b[7D"},
      {CursorKnown::At(2, 9), 2, 0, "\r"},
      {CursorKnown::At(2, 9), 2, 1, "\r\x1b[C"},
      {CursorKnown::At(2, 9), 3, 0, "\r\n"},
      {CursorKnown::At(2, 9), 4, 9, "\x1b[2B"},
      {CursorKnown::At(2, 9), 1, 10, "\x1b[A\x1b[C"},
      {CursorKnown::At(2, 9), 20, 60, "\x1b[21;61H"},
      {CursorKnown::PastRowEnd(2), 3, 0, "\r\n"},
      {CursorKnown::PastRowEnd(2), 2, 4, "\r\x1b[4C"},
      {CursorKnown{}, 0, 0, "\x1b[H"},
      {CursorKnown{}, 2, 0, "\x1b[3H"},
      {CursorKnown{}, 2, 9, "\x1b[3;10H"},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendMove(out, c.from, c.row, c.col);
    EXPECT_EQ(out, c.want) << c.row << "," << c.col;
    // The cost the painter plans with is the bytes sent, except that a line feed counts
    // twice: output processing may make it CR LF.
    const auto feeds = static_cast<int>(std::count(out.begin(), out.end(), '\n'));
    EXPECT_EQ(MoveBytes(c.from, c.row, c.col), static_cast<int>(out.size()) + feeds);
  }
}

TEST(FrameRendererOpeningTest, ScrollsAWholeScreenIntoTheScrollback) {
  EXPECT_EQ(FrameRenderer::Opening({30, 100}),
            "\x1b[0m\x1b[30H" + std::string(30, '\n') + "\x1b[H");
}

}  // namespace
}  // namespace orato::platform
