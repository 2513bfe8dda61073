// The Linux console's shift and lock state, played by a fake console: what the byte
// shows of it, how the locks go back, and key waits that end on it.
#include "orato/platform/terminal/linux_console_keys.h"

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <vector>

#include "orato/console/console_state.h"
#include "orato/platform/terminal/keyboard_input.h"
#include "tests/console/console_fixture.h"

namespace orato::platform {
namespace {

constexpr std::uint8_t kLS = shift::kLeftShift;
constexpr std::uint8_t kRS = shift::kRightShift;
constexpr std::uint8_t kCtrl = shift::kCtrl;
constexpr std::uint8_t kAlt = shift::kAlt;
constexpr std::uint8_t kCaps = shift::kCapsLock;
constexpr std::uint8_t kNum = shift::kNumLock;
constexpr std::uint8_t kScroll = shift::kScrollLock;
constexpr std::uint8_t kIns = shift::kInsert;

// What the fake console holds; the test keeps it while the console object is owned
// by what it is given to.
struct ConsoleState {
  std::uint8_t shift_keys = 0;
  std::uint8_t lock_flags = 0;
  bool answers = true;
  std::vector<std::uint8_t> set_calls;
};

class FakeConsole final : public ConsoleKeyboard {
 public:
  explicit FakeConsole(ConsoleState& s) : s_(s) {}
  std::optional<std::uint8_t> ShiftKeys() override {
    if (!s_.answers) return std::nullopt;
    return s_.shift_keys;
  }
  std::optional<std::uint8_t> LockFlags() override {
    if (!s_.answers) return std::nullopt;
    return s_.lock_flags;
  }
  bool SetLockFlags(std::uint8_t flags) override {
    s_.set_calls.push_back(flags);
    if (!s_.answers) return false;
    s_.lock_flags = flags;
    return true;
  }

 private:
  ConsoleState& s_;
};

TEST(LinuxConsoleKeysTest, ReadsTheKernelsShiftStateAndLocksIntoTheByte) {
  struct Case {
    const char* what;
    std::uint8_t shift_keys, lock_flags, state_before, expected;
  };
  const Case cases[] = {
      {"nothing", 0x00, 0x00, 0, 0},
      {"Shift, side not told, is the left", 0x01, 0, 0, kLS},
      {"right Shift told", 0x21, 0, 0, kRS},
      {"left Shift told", 0x10, 0, 0, kLS},
      {"both Shifts told", 0x31, 0, 0, kLS | kRS},
      {"Ctrl", 0x04, 0, 0, kCtrl},
      {"left and right Ctrl", 0xC0, 0, 0, kCtrl},
      {"Alt", 0x08, 0, 0, kAlt},
      {"AltGr is the right Alt", 0x02, 0, 0, kAlt},
      {"Scroll Lock", 0, 0x01, 0, kScroll},
      {"Num Lock", 0, 0x02, 0, kNum},
      {"Caps Lock", 0, 0x04, 0, kCaps},
      {"the default flags are no locks", 0, 0x70, 0, 0},
      {"everything", 0x0F, 0x77, 0, kLS | kCtrl | kAlt | kScroll | kNum | kCaps},
      {"Insert is the program's own", 0, 0, kIns, kIns},
      {"the rest comes from the console", 0, 0, 0x7F, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ConsoleState s{c.shift_keys, c.lock_flags, true, {}};
    LinuxConsoleKeys keys(std::make_unique<FakeConsole>(s));
    EXPECT_EQ(keys.Read(c.state_before), c.expected);
    EXPECT_TRUE(s.set_calls.empty());
  }
}

TEST(LinuxConsoleKeysTest, PutsCapsAndNumLockBackWhenTheByteDiffersKeepingTheRest) {
  ConsoleState s{0, 0x25, true, {}};  // Caps Lock and Scroll Lock on, Num Lock by default
  LinuxConsoleKeys keys(std::make_unique<FakeConsole>(s));
  keys.PutLocks(0);  // before the console was ever read: not known, not touched
  EXPECT_TRUE(s.set_calls.empty());
  ASSERT_EQ(keys.Read(0), kCaps | kScroll);
  keys.PutLocks(kCaps | kScroll | kLS);  // as it is
  keys.PutLocks(kCaps);                  // Scroll Lock is the console's own
  EXPECT_TRUE(s.set_calls.empty());
  keys.PutLocks(kNum | kLS);  // the program wrote Caps Lock off and Num Lock on
  EXPECT_EQ(s.set_calls, (std::vector<std::uint8_t>{0x23}));
  keys.PutLocks(kNum);
  EXPECT_EQ(s.set_calls.size(), 1u);
  EXPECT_EQ(keys.Read(kNum), kNum);  // nothing pressed since
}

TEST(LinuxConsoleKeysTest, ALockChangedOnTheConsoleFlipsItsBitAndOneKeptChangesNothing) {
  ConsoleState s{0, 0x00, true, {}};
  LinuxConsoleKeys keys(std::make_unique<FakeConsole>(s));
  ASSERT_EQ(keys.Read(0), 0);
  s.lock_flags = 0x01;  // Scroll Lock pressed: the console holds its output
  EXPECT_EQ(keys.Read(0), kScroll);
  // Written back to off, but the console keeps it: no new press.
  EXPECT_EQ(keys.Read(0), 0);
  keys.PutLocks(0);
  EXPECT_TRUE(s.set_calls.empty());
  s.lock_flags = 0x00;  // pressed again
  EXPECT_EQ(keys.Read(0), kScroll);
}

TEST(LinuxConsoleKeysTest, AConsoleThatStopsAnsweringChangesNothing) {
  ConsoleState s{0x01, 0x04, true, {}};
  LinuxConsoleKeys keys(std::make_unique<FakeConsole>(s));
  ASSERT_EQ(keys.Read(kIns), kIns | kLS | kCaps);
  s.answers = false;
  EXPECT_EQ(keys.Read(kIns), std::nullopt);
  keys.PutLocks(0);
  EXPECT_TRUE(s.set_calls.empty());
  s.answers = true;
  keys.PutLocks(0);  // the program's Caps Lock off still goes out
  EXPECT_EQ(s.set_calls, (std::vector<std::uint8_t>{0x00}));
}

TEST(LinuxConsoleKeysTest, OnlyAVirtualConsoleNamedLinuxIsOne) {
  int master = -1;
  int slave = -1;
  ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
  EXPECT_EQ(OpenLinuxConsoleKeyboard(slave, "linux"), nullptr);  // the ioctls fail here
  EXPECT_EQ(OpenLinuxConsoleKeyboard(slave, "xterm"), nullptr);
  EXPECT_EQ(OpenLinuxConsoleKeyboard(slave, nullptr), nullptr);
  close(master);
  close(slave);
}

// Key waits on a console: each poll of the wait plays the next console state.
class ConsoleKeyWaitTest : public testing::ConsoleTest {
 protected:
  void SetUp() override {
    ConsoleTest::SetUp();
    BreakCheck = false;
  }
  // Starts the input on the fake console and plays `ticks` at the waits' polls, as
  // the terminal host does: the locks go back when a wait begins, then each poll.
  void Play(std::deque<std::function<void()>> ticks) {
    ticks_ = std::move(ticks);
    input_.Start(std::make_unique<FakeConsole>(console_), keyboard());
    host_.OnWait([this](Machine& m, const char*) {
      input_.PutLocksBack(m.keyboard);
      while (!input_.Deliver(m.keyboard)) {
        if (ticks_.empty()) return false;
        ticks_.front()();
        ticks_.pop_front();
        ++polls_;
      }
      return true;
    });
  }

  ConsoleState console_;
  KeyboardInput input_;
  std::deque<std::function<void()>> ticks_;
  int polls_ = 0;
};

TEST_F(ConsoleKeyWaitTest, ALockPressedAtAWaitEndsItAndTheConsoleLockGoesBack) {
  console_.lock_flags = 0x02;  // Num Lock on when the program starts
  Play({[] {}, [] {}, [this] { console_.lock_flags = 0x06; },  // the user presses Caps Lock
        [] {}, [this] { console_.shift_keys = 0x01; }});
  EXPECT_EQ(keyboard().ShiftState(), kNum);  // the first wait starts from the console
  EXPECT_EQ(input_.PollTimeoutMs(), kConsolePollMs);
  WaitForKey();
  EXPECT_EQ(polls_, 3);
  EXPECT_EQ(keyboard().ShiftState(), kNum);  // written back
  EXPECT_TRUE(console_.set_calls.empty());   // not yet: when the next wait begins
  WaitForKey();                              // ends on the Shift press
  EXPECT_EQ(console_.set_calls, (std::vector<std::uint8_t>{0x02}));
  EXPECT_EQ(console_.lock_flags, 0x02);
  EXPECT_EQ(keyboard().ShiftState(), kNum | kLS);
  EXPECT_EQ(polls_, 5);
}

TEST_F(ConsoleKeyWaitTest, AHeldShiftReleasedEndsAWaitAndAKeyStillDoes) {
  console_.shift_keys = 0x01;
  Play({[] {}, [this] { console_.shift_keys = 0; }, [] {}, [this] { input_.Feed("x"); }});
  EXPECT_EQ(keyboard().ShiftState(), kLS);
  WaitForKey();
  EXPECT_EQ(keyboard().ShiftState(), 0);
  EXPECT_EQ(polls_, 2);
  WaitForKey();
  EXPECT_FALSE(KeyWaiting());
  EXPECT_EQ(polls_, 4);
  EXPECT_TRUE(console_.set_calls.empty());  // no lock was changed
}

TEST_F(ConsoleKeyWaitTest, TheLastWaitsWriteBackReachesTheConsoleAtTheEnd) {
  Play({[this] { console_.lock_flags = 0x04; }});  // Caps Lock pressed
  WaitForKey();
  EXPECT_EQ(keyboard().ShiftState(), 0);
  input_.PutLocksBack(keyboard());  // what the host's shutdown does
  EXPECT_EQ(console_.set_calls, (std::vector<std::uint8_t>{0x00}));
}

TEST_F(ConsoleKeyWaitTest, ScrollLockEndsAWaitAndThePressThatLetsGoOfTheHoldAnother) {
  Play({[this] { console_.lock_flags = 0x01; }, [] {}, [] {},
        [this] { console_.lock_flags = 0x00; }});
  WaitForKey();
  EXPECT_EQ(polls_, 1);
  WaitForKey();  // the console keeps its light on: that is no press
  EXPECT_EQ(polls_, 4);
  EXPECT_EQ(keyboard().ShiftState(), 0);
  EXPECT_TRUE(console_.set_calls.empty());
}

}  // namespace
}  // namespace orato::platform
