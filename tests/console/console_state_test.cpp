/*
 * Checks what InitConsole saves and sets at start-up and what RestoreConsole gives back when the
 * exit chain runs. Both tests loop over cases and set up the host and machine again for each, so
 * that a case does not lean on the one before. Each case runs StartScreenServices before
 * InitConsole, because the start-up attribute it takes is the one RestoreConsole puts back.
 */
#include "orato/console/console_state.h"

#include <gtest/gtest.h>

#include "tests/console/console_fixture.h"

namespace orato::testing {
namespace {

class ConsoleStateTest : public ConsoleTest {};

TEST_F(ConsoleStateTest, InitConsoleSavesTheStateAndSetsYellowByDisplay) {
  struct Case {
    platform::Adapter adapter;
    std::uint8_t mode;
    bool break_flag;
    bool mapping;
    std::uint8_t attr;
  };
  const Case cases[] = {
      {platform::Adapter::kColour, 3, true, false, 0x0E},
      {platform::Adapter::kColour, 2, false, false, 0x0E},  // black-and-white mode, colour card
      {platform::Adapter::kMonochrome, 7, true, true, 0x0F},
  };
  for (const Case& c : cases) {
    host_ = platform::ScriptedHost{};
    SetUp();
    screen().SetAdapter(c.adapter);
    screen().SetVideoMode(c.mode);
    screen().SetCursorShape(c.adapter == platform::Adapter::kMonochrome ? 0x0B0C : 0x0607);
    screen().SetCursor(12, 34);
    host_.SetTimeOfDayMs(45296780);
    host_.SetBreakFlag(c.break_flag);
    // SetUp has already run this once, on the default display; it runs again so that what it notes
    // comes from the adapter set above.
    StartScreenServices();

    InitConsole();
    EXPECT_EQ(StartTime, 45296780u);
    EXPECT_EQ(StartBreak, c.break_flag ? 1 : 0);
    EXPECT_FALSE(host_.BreakFlag());
    EXPECT_FALSE(BreakCheck);
    // Row is kept one less than the screen's own row while Col is kept as it is: a cursor at (12,
    // 34) gives 11 and 34.
    EXPECT_EQ(StartPos.Row, 11);
    EXPECT_EQ(StartPos.Col, 34);
    EXPECT_EQ(StartCursor, screen().CursorShape());
    EXPECT_EQ(AttrMapping, c.mapping);
    EXPECT_EQ(CurrentAttr, c.attr);
    EXPECT_EQ(platform::ExitChainHead(), &RestoreConsole);
  }
}

void PriorHandler() {}

TEST_F(ConsoleStateTest, RestoreConsoleGivesBackAttrCursorAndBreakAndHandsOn) {
  for (bool break_flag : {true, false}) {
    host_ = platform::ScriptedHost{};
    SetUp();
    host_.SetBreakFlag(break_flag);
    // This is the cell under the cursor, so StartScreenServices takes 0x17 as the start-up
    // attribute.
    screen().At(1, 1).attr = 0x17;
    StartScreenServices();
    platform::SetExitChainHead(&PriorHandler);
    InitConsole();
    EXPECT_EQ(PriorExitHandler, &PriorHandler);

    HideCursor();
    CurrentAttr = 0x4E;
    screen().SetCursor(20, 5);
    platform::ExitProc head = platform::ExitChainHead();
    platform::SetExitChainHead(nullptr);  // the run-time takes it off the slot first
    head();
    EXPECT_EQ(CurrentAttr, 0x17);
    EXPECT_EQ(GetCursorShape(), 0x0607);
    EXPECT_EQ(host_.BreakFlag(), break_flag);
    EXPECT_EQ(platform::ExitChainHead(), &PriorHandler);
    // Nothing else goes back.
    EXPECT_EQ(CursorRow(), 20);
    EXPECT_FALSE(BreakCheck);
  }
}

}  // namespace
}  // namespace orato::testing
