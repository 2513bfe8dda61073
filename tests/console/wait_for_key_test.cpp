/*
 * Checks that WaitForKey ends on a key or a change of shift state, swallows the keys and puts
 * toggled locks back, and that CenterPrompt places its text before such a wait. A test lists its
 * input as events, which Play hands to the scripted host, one event for each time the code under
 * test sleeps. Since the events run inside the wait, they act as input that arrives while the
 * program is already waiting.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "orato/console/console_state.h"
#include "tests/console/console_fixture.h"

namespace orato::testing {
namespace {

namespace shift = platform::shift;
namespace scan = platform::scan;
using platform::KeyCode;
using platform::Machine;

using Event = std::function<void(Machine&)>;

Event Key(KeyCode k) {
  return [k](Machine& m) { m.keyboard.Press(k); };
}
Event ShiftTo(std::uint8_t s) {
  return [s](Machine& m) { m.keyboard.SetShiftState(s); };
}
Event Toggle(std::uint8_t bit) {
  // The state is read when the event runs, not when the table is built, so one flip serves both
  // ways: on if the bit was clear, off if it was set.
  return [bit](Machine& m) { m.keyboard.SetShiftState(m.keyboard.ShiftState() ^ bit); };
}
// A wake-up that changes nothing, such as a resize.
Event Nothing() {
  return [](Machine&) {};
}

class WaitForKeyTest : public ConsoleTest {
 protected:
  // next_ is not reset here, so a test that plays several scripts must set it to 0 before each.
  // When the events run out the handler returns false instead of reading past the list.
  void Play(std::vector<Event> events) {
    events_ = std::move(events);
    host_.OnWait([this](Machine& m, const char*) {
      if (next_ == events_.size()) return false;
      events_[next_++](m);
      return true;
    });
  }
  std::vector<Event> events_;
  std::size_t next_ = 0;
};

TEST_F(WaitForKeyTest, EndsOnKeysAndShiftChangesAndPutsTheLocksBack) {
  struct Case {
    const char* what;
    std::uint8_t start_state;
    std::vector<KeyCode> typed_ahead;
    std::vector<Event> events;
    int waits;
    std::uint8_t end_state;
  };
  const std::uint8_t caps = shift::kCapsLock, num = shift::kNumLock;
  // Locks are put back but held keys are not: Caps Lock pressed from 0 ends at 0, while a Shift
  // pressed from 0 is still set at the end, because it is still down.
  const Case cases[] = {
      {"typed-ahead keys end it at once", 0, {{'a', 0x1E}, {0, scan::kF1}, {'b', 0x30}}, {}, 0, 0},
      {"an extended key", 0, {}, {Key({0, scan::kDown})}, 1, 0},
      {"a plain key", num, {}, {Key({'x', 0x2D})}, 1, num},
      {"Caps Lock comes back off", 0, {}, {Toggle(caps)}, 1, 0},
      {"Num Lock comes back on", num, {}, {Toggle(num)}, 1, num},
      {"Scroll Lock", 0, {}, {Toggle(shift::kScrollLock)}, 1, 0},
      {"Insert, code discarded", 0, {}, {Key({0, scan::kInsert})}, 1, 0},
      {"a lone Shift stays held", 0, {}, {ShiftTo(shift::kLeftShift)}, 1, shift::kLeftShift},
      {"Ctrl and Alt",
       caps,
       {},
       {ShiftTo(caps | shift::kCtrl | shift::kAlt)},
       1,
       caps | shift::kCtrl | shift::kAlt},
      {"a held Shift released", shift::kRightShift, {}, {ShiftTo(0)}, 1, 0},
      {"Ctrl-C is a key", 0, {}, {Key({3, 0x2E})}, 1, 0},
      {"the Ctrl-Break entry is a key", 0, {}, {Key({0, 0})}, 1, 0},
      {"a wake-up with nothing new", 0, {}, {Nothing(), Nothing(), Key({'q', 0x10})}, 3, 0},
      {"a key and a lock together",
       0,
       {},
       {[](Machine& m) {
         m.keyboard.Press({'q', 0x10});
         m.keyboard.SetShiftState(shift::kCapsLock);
       }},
       1,
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_ = platform::ScriptedHost{};
    SetUp();
    // SetUp has just run StartScreenServices, which turns this on again, so it has to be cleared
    // after SetUp in each case.
    BreakCheck = false;  // as InitConsole leaves it
    next_ = 0;
    keyboard().SetShiftState(c.start_state);
    for (KeyCode k : c.typed_ahead) keyboard().Press(k);
    Play(c.events);
    WaitForKey();
    EXPECT_EQ(host_.waits(), c.waits);
    EXPECT_FALSE(KeyWaiting());
    EXPECT_EQ(keyboard().ShiftState(), c.end_state);
  }
}

class CenterPromptTest : public WaitForKeyTest {};

TEST_F(CenterPromptTest, WritesCentredOnTheNextRowAndLeavesTheCursorAtItsStart) {
  struct Case {
    const char* text;
    int cursor_row, prompt_row, first_col;
  };
  // The first column is 40 less half the length, rounded down: 26 and 27 characters both give 40 -
  // 13 = 27, and a single one gives 40.
  const Case cases[] = {
      {"Press any key to continue.", 10, 11, 27},  // 26 characters: columns 27 to 52
      {"Press any key to exit demo.", 3, 4, 27},   // 27 characters: also column 27
      {"Press any key to continue.", 25, 25, 27},  // the bottom row scrolls first
      {"x", 1, 2, 40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    platform::ResetMachine();
    screen().At(c.cursor_row, 1).ch = 'L';
    screen().SetCursor(c.cursor_row, 60);
    next_ = 0;
    Play({Key({' ', 0x39})});
    CenterPrompt(c.text);
    const int n = Text(c.text).Length();
    EXPECT_EQ(RowText(c.prompt_row, c.first_col, n), c.text);
    EXPECT_EQ(screen().At(c.prompt_row, c.first_col - 1).ch, ' ');
    EXPECT_EQ(screen().At(c.prompt_row, c.first_col + n).ch, ' ');
    EXPECT_EQ(screen().At(c.prompt_row, c.first_col).attr, 0x0C);
    EXPECT_EQ(screen().At(c.prompt_row, c.first_col + n - 1).attr, 0x0C);
    EXPECT_EQ(CursorRow(), c.prompt_row);
    EXPECT_EQ(CursorCol(), 1);
    // The line above is kept, scrolled up with the window where it had to be.
    EXPECT_EQ(screen().At(c.prompt_row - 1, 1).ch, 'L');
    EXPECT_FALSE(KeyWaiting());
  }
}

TEST_F(CenterPromptTest, AnEmptyTextEndsTheLineWritesNothingAndWaits) {
  screen().SetCursor(5, 9);
  // Ending the line at row 5 does not scroll, so the cells can be compared as a whole.
  platform::CellGrid before = screen().Cells();
  Play({Key({'a', 0x1E})});
  CenterPrompt("");
  EXPECT_EQ(screen().Cells(), before);
  EXPECT_EQ(CursorRow(), 6);
  EXPECT_EQ(CursorCol(), 1);
  EXPECT_EQ(host_.waits(), 1);
}

TEST_F(CenterPromptTest, AMonochromeDisplayGetsThePromptColourAdapted) {
  screen().SetAdapter(platform::Adapter::kMonochrome);
  AttrMapping = true;
  Play({Key({'a', 0x1E})});
  PressAnyKey();
  EXPECT_EQ(screen().At(2, 27).attr, 0x07);
}

TEST_F(CenterPromptTest, APromptTooLongToCentreStartsAtTheFirstColumn) {
  // Half of 80 taken from 40 would give column 0, so the text has to start at column 1, where it
  // just fills the row.
  const std::string eighty(80, 'w');
  Play({Key({'a', 0x1E})});
  CenterPrompt(Text(eighty));
  EXPECT_EQ(RowText(2), eighty);
  EXPECT_EQ(RowText(1), std::string(80, ' '));
}

}  // namespace
}  // namespace orato::testing
