/*
 * Exercises the screen and keyboard services against an in-memory PC, checking the cells, cursor,
 * attributes and key queue they leave behind. Two ways of writing are told apart: WriteAt puts
 * characters at a given place and leaves the cursor alone, while WriteText and EndLine work at the
 * cursor and scroll at the bottom. Key tests queue entries first or let the scripted host press
 * them during a wait. The last test swaps in a host of its own to record the rows that output
 * leaves.
 */
#include "orato/console/screen_services.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/console/console_fixture.h"

namespace orato::testing {
namespace {

using platform::Cell;

class ScreenServicesTest : public ConsoleTest {};

TEST_F(ScreenServicesTest, WriteAtWrapsIntoTheNextRowAndStopsAtTheLastCell) {
  struct Case {
    int row, col;
    const char* text;
    int last_row, last_col;  // where the last character that fits lands
    char last;
  };
  const Case cases[] = {
      {1, 1, "abc", 1, 3, 'c'},
      {3, 79, "xyz", 4, 1, 'z'},       // past column 80 on at column 1 of the next row
      {25, 79, "12345", 25, 80, '2'},  // nothing past the last cell
  };
  for (const Case& c : cases) {
    platform::ResetMachine();
    screen().SetCursor(7, 7);
    WriteAt(c.text, c.row, c.col, 0x4E);
    EXPECT_EQ(screen().At(c.row, c.col), (Cell{static_cast<std::uint8_t>(c.text[0]), 0x4E}));
    EXPECT_EQ(screen().At(c.last_row, c.last_col), (Cell{static_cast<std::uint8_t>(c.last), 0x4E}))
        << c.text;
    // Only the first case writes to row 1; in the last one the dropped 3, 4 and 5 would show up
    // here if the text went round to the top.
    EXPECT_EQ(screen().At(1, 1).ch, c.row == 1 ? 'a' : ' ') << "nothing wraps to the top";
    EXPECT_EQ(screen().CursorRow(), 7);
    EXPECT_EQ(screen().CursorCol(), 7);
  }
}

TEST_F(ScreenServicesTest, WriteAtShowsControlBytesAsCharacters) {
  WriteAt(Text("\x01\r\n\a", 4), 2, 1, 0x07);
  EXPECT_EQ(RowText(2, 1, 4), std::string("\x01\r\n\a", 4));
  EXPECT_FALSE(screen().TakeBeep());
}

TEST_F(ScreenServicesTest, MoveCursorIgnoresPositionsOffTheScreen) {
  struct Case {
    int col, row;
    bool moves;
  };
  // MoveCursor takes the column first, the reverse of SetCursor, so {80, 25} is the last cell and
  // {5, 26} is a row too far.
  const Case cases[] = {{1, 1, true},   {80, 25, true}, {0, 5, false}, {5, 0, false},
                        {81, 5, false}, {5, 26, false}, {-1, 3, false}};
  for (const Case& c : cases) {
    screen().SetCursor(10, 20);
    MoveCursor(c.col, c.row);
    EXPECT_EQ(CursorRow(), c.moves ? c.row : 10) << c.col << "," << c.row;
    EXPECT_EQ(CursorCol(), c.moves ? c.col : 20) << c.col << "," << c.row;
  }
}

TEST_F(ScreenServicesTest, WriteTextObeysControlBytes) {
  CurrentAttr = 0x1E;
  screen().SetCursor(5, 1);
  // Traced: a and b fill columns 1 and 2, c replaces b, 0x01 lands in column 3, CR leads X onto a,
  // and LF drops to row 6 at column 2 for Y, which leaves the cursor at column 3.
  WriteText(Text("ab\bc\x01\rX\nY\a", 10));
  // BS steps back over b without erasing it; c then overwrites it.
  EXPECT_EQ(RowText(5, 1, 4), "Xc\x01 ");
  EXPECT_EQ(screen().At(5, 3), (Cell{0x01, 0x1E}));
  // LF goes a row down in the same column.
  EXPECT_EQ(screen().At(6, 2).ch, 'Y');
  EXPECT_EQ(CursorRow(), 6);
  EXPECT_EQ(CursorCol(), 3);
  EXPECT_TRUE(screen().TakeBeep());

  screen().SetCursor(5, 1);
  WriteText("\b");
  EXPECT_EQ(CursorCol(), 1);
}

TEST_F(ScreenServicesTest, WriteTextWrapsAfterColumnEightyAndScrollsAtTheBottom) {
  CurrentAttr = 0x2F;
  screen().At(1, 1).ch = 'T';
  screen().At(2, 1).ch = 'S';
  // Two characters fit; c needs a 26th row, so the screen scrolls: ab moves up to row 24, S from
  // row 2 to row 1, and T is lost.
  screen().SetCursor(25, 79);
  WriteText("abc");
  EXPECT_EQ(RowText(24, 79, 2), "ab");
  EXPECT_EQ(screen().At(25, 1), (Cell{'c', 0x2F}));
  EXPECT_EQ(screen().At(25, 2), (Cell{' ', 0x2F}));
  EXPECT_EQ(RowText(1, 1, 1), "S");
  EXPECT_EQ(CursorRow(), 25);
  EXPECT_EQ(CursorCol(), 2);
}

TEST_F(ScreenServicesTest, EndLineGoesToTheNextRowAndScrollsInCurrentAttr) {
  screen().SetCursor(3, 40);
  EndLine();
  EXPECT_EQ(CursorRow(), 4);
  EXPECT_EQ(CursorCol(), 1);

  CurrentAttr = 0x4E;
  screen().At(25, 5).ch = 'z';
  screen().SetCursor(25, 40);
  EndLine();
  EXPECT_EQ(CursorRow(), 25);
  EXPECT_EQ(CursorCol(), 1);
  EXPECT_EQ(screen().At(24, 5).ch, 'z');
  for (int c = 1; c <= platform::kCols; ++c) EXPECT_EQ(screen().At(25, c), (Cell{' ', 0x4E}));
}

TEST_F(ScreenServicesTest, ClearWindowBlanksInCurrentAttrAndHomesTheCursor) {
  CurrentAttr = 0x1F;
  screen().At(12, 12).ch = 'q';
  screen().SetCursor(20, 30);
  ClearWindow();
  // ASSERT stops at the first wrong cell instead of reporting up to 2000 of them.
  for (const Cell& c : screen().Cells()) ASSERT_EQ(c, (Cell{' ', 0x1F}));
  EXPECT_EQ(CursorRow(), 1);
  EXPECT_EQ(CursorCol(), 1);
}

TEST_F(ScreenServicesTest, CursorShapeRoundTripsAndHideSetsBitFive) {
  SetCursorShape(0x0B, 0x0C);
  EXPECT_EQ(GetCursorShape(), 0x0B0C);
  HideCursor();
  EXPECT_EQ(GetCursorShape(), 0x2000);
  EXPECT_TRUE(screen().CursorHidden());
}

TEST_F(ScreenServicesTest, AdaptAttrMapsForMonochromeModesOnly) {
  struct Case {
    bool mapping;
    std::uint8_t mode, in, out;
  };
  // In mode 7 a background that maps to 7 forces a black foreground, so 0x4F gives 0x70. In modes
  // 0 and 2 the two halves map apart: 0x4E gives 0x7F, with 4 going to 7 and 14 to 15.
  const Case cases[] = {
      {false, 7, 0x0E, 0x0E},  // mapping off: unchanged
      {true, 3, 0x0E, 0x0E},   // a colour mode: unchanged
      {true, 7, 0x0E, 0x0F},  {true, 7, 0x0C, 0x07}, {true, 7, 0x00, 0x00}, {true, 7, 0x70, 0x70},
      {true, 7, 0x1F, 0x0F},  {true, 7, 0x01, 0x01},  // other backgrounds go black
      {true, 7, 0x4F, 0x70},                          // red maps to light grey: reverse video
      {true, 7, 0x40, 0x70},                          // foreground black
      {true, 7, 0x8B, 0x70},                          // blink: background 8 maps to 7
      {true, 0, 0x1C, 0x17},  {true, 2, 0x4E, 0x7F}, {true, 2, 0xF0, 0xF0},
  };
  for (const Case& c : cases) {
    AttrMapping = c.mapping;
    screen().SetVideoMode(c.mode);
    EXPECT_EQ(AdaptAttr(c.in), c.out)
        << std::hex << "mode " << int(c.mode) << " attr " << int(c.in);
  }
}

TEST_F(ScreenServicesTest, WriteAtAdaptedWritesTheMappedAttribute) {
  screen().SetAdapter(platform::Adapter::kMonochrome);
  AttrMapping = true;
  WriteAtAdapted("p", 1, 1, 0x0C);
  EXPECT_EQ(screen().At(1, 1), (Cell{'p', 0x07}));
}

TEST_F(ScreenServicesTest, StartupTakesTheAttributeUnderTheCursorWithoutBlink) {
  screen().SetCursor(4, 9);
  screen().At(4, 9).attr = 0x9E;
  screen().SetAdapter(platform::Adapter::kMonochrome);
  StartScreenServices();
  EXPECT_EQ(StartupAttr, 0x1E);
  EXPECT_EQ(CurrentAttr, 0x1E);
  EXPECT_EQ(DisplayKind, 0);
  EXPECT_TRUE(BreakCheck);
  CurrentAttr = 0x0E;
  RestoreAttr();
  EXPECT_EQ(CurrentAttr, 0x1E);
}

TEST_F(ScreenServicesTest, AnExtendedKeyTakesTwoReadsWithAKeyWaitingBetween) {
  keyboard().Press({0, platform::scan::kF1});
  keyboard().Press({'a', 0x1E});
  // The 0 announces an extended key, whose scan code must come out on the next read, ahead of the
  // a queued behind it.
  EXPECT_EQ(ReadKeyCode(), 0);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKeyCode(), platform::scan::kF1);
  EXPECT_EQ(ReadKeyCode(), 'a');
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(ScreenServicesTest, ReadKeyCodeSleepsInTheHostUntilAKeyComes) {
  // The queue is empty, so the key arrives only from inside the host's wait; one wait must be
  // enough.
  host_.OnWait([](platform::Machine& m, const char*) {
    m.keyboard.Press({'k', 0x25});
    return true;
  });
  EXPECT_EQ(ReadKeyCode(), 'k');
  EXPECT_EQ(host_.waits(), 1);
}

TEST_F(ScreenServicesTest, TheCtrlBreakEntryReadsAsThreeOnceBreakCheckIsOff) {
  BreakCheck = false;
  keyboard().Press({0, 0});
  EXPECT_EQ(ReadKeyCode(), 3);
  // An extended key would leave a scan code to read; this entry is used up in one read although
  // its character is 0.
  EXPECT_FALSE(KeyWaiting());
}

TEST_F(ScreenServicesTest,
       TheCtrlBreakEntryEndsTheProgramWith255ThroughTheExitChainWhileBreakCheckIsOn) {
  ASSERT_TRUE(BreakCheck);
  // ReadKeyCode must not return here: if it did, the child would print the second line and leave
  // with 0, failing both checks.
  EXPECT_EXIT(
      {
        platform::SetExitChainHead([] { std::fputs("exit chain ran\n", stderr); });
        keyboard().Press({0, 0});
        ReadKeyCode();
        std::fputs("went on\n", stderr);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(255), "^exit chain ran\n$");
}

TEST_F(ScreenServicesTest, UpperCaseTextFoldsByteForByte) {
  struct Case {
    std::uint8_t in, out;
  };
  // Where code page 437 has the accented capital it is used, so 0x82 (é) becomes 0x90 (É); where
  // it has none the bare letter is, so 0x8A (è) becomes E.
  const Case cases[] = {{'a', 'A'},   {'z', 'Z'},   {'A', 'A'},   {'{', '{'},   {0x60, 0x60},
                        {0x82, 0x90}, {0x8A, 'E'},  {0x88, 'E'},  {0x84, 0x8E}, {0x87, 0x80},
                        {0x81, 0x9A}, {0xA4, 0xA5}, {0x98, 'Y'},  {0xA0, 'A'},  {0xA7, 'O'},
                        {0x9B, 0x9B}, {0x80, 0x80}, {0xA8, 0xA8}, {0xFF, 0xFF}, {0x00, 0x00}};
  for (const Case& c : cases) {
    EXPECT_EQ(UpperCaseText(Text::Char(c.in)), Text::Char(c.out)) << std::hex << int(c.in);
  }
}

// The host hears of each row that output at the cursor leaves, as it stands then: at a
// line end, at a wrap past column 80, and at the bottom row before the scroll.
class RowRecorder : public platform::ScriptedHost {
 public:
  void RowFinished(const platform::PcScreen& s, int row) override {
    std::string text;
    for (int c = 1; c <= platform::kCols; ++c) text += static_cast<char>(s.At(row, c).ch);
    // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the text is empty.
    rows.push_back(std::to_string(row) + ":" + text.substr(0, text.find_last_not_of(' ') + 1));
  }
  std::vector<std::string> rows;
};

TEST(RowFinishedTest, ComesForEachRowThatOutputLeavesBeforeAnyScroll) {
  RowRecorder host;
  platform::Host* const prior = platform::Pc().host;
  platform::SetHost(&host);
  platform::ResetMachine();
  StartScreenServices();

  WriteText("first");
  EndLine();
  WriteText(std::string(80, 'w') + "x");  // the 81st character wraps
  // MoveCursor leaves row 3 without finishing it, so no 3:x is expected; the lone CR further down
  // reports nothing either.
  MoveCursor(1, 25);
  WriteText("bottom");
  EndLine();  // scrolls
  WriteText("\r");
  EXPECT_EQ(host.rows,
            (std::vector<std::string>{"1:first", "2:" + std::string(80, 'w'), "25:bottom"}));
  EXPECT_EQ(platform::Pc().screen.At(24, 1).ch, 'b') << "row 25 scrolled up after it was told";
  // The recorder is a local, so the machine must let go of it before the test returns.
  platform::SetHost(prior);
}

}  // namespace
}  // namespace orato::testing
