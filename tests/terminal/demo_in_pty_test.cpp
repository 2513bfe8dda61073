// The real program on a pseudo-terminal, shown on an independent terminal emulator
// (libvterm), as a user runs it, and every way it can end.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <poll.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <random>
#include <string>
#include <vector>

#include "orato/platform/pc_attribute.h"
#include "tests/demo/golden_screen.h"
#include "tests/terminal/demo_reference.h"
#include "tests/terminal/emulated_run.h"

namespace orato::testing {
namespace {

using namespace std::chrono_literals;
using Clock = PtySession::Clock;

constexpr const char* kDemo = ORATO_DEMO_PATH;
// Generous: sanitizer builds on a few loaded cores are slow, and a deadline costs time
// only when a test fails.
constexpr auto kTimeLimit = 120s;
constexpr int kWaits = 9;

// Keys for the waits in turn: Ctrl-C first, which is a key like any other.
const std::vector<std::string> kKeys = {"\x03",     "\x1b[A",   "x",    "\x1bOP",   "\r",
                                        "\x1b[15~", "\xc3\xa9", "\x1a", "\x1b[1;5D"};

// The nine waits' golden screens, then the screen after the closing lines.
const std::vector<golden::Screen>& Golden() {
  static const std::vector<golden::Screen> screens = GoldenScreens(ORATO_GOLDEN_DIR);
  return screens;
}

const std::vector<golden::Screen>& Monochrome() {
  static const std::vector<golden::Screen> screens = DemoScreens(platform::Adapter::kMonochrome);
  return screens;
}

bool Contains(const std::string& s, std::string_view what) {
  return s.find(what) != std::string::npos;
}

// The end of every run: the settings as found, the terminal's own colours, the cursor
// shown, and never the alternate screen or a reset, which would take the last screen.
void ExpectTerminalGivenBack(EmulatedRun& run) {
  EXPECT_TRUE(SameSettings(run.pty().SettingsBeforeStart(), run.pty().Settings()));
  EXPECT_TRUE(run.vt().cursor_visible());
  const VtPen pen = run.vt().Pen();
  EXPECT_EQ(pen.fg.kind, VtColour::Kind::kDefault);
  EXPECT_EQ(pen.bg.kind, VtColour::Kind::kDefault);
  EXPECT_FALSE(pen.bold || pen.underline || pen.reverse || pen.blink);
  EXPECT_FALSE(run.vt().alternate_screen_used());
  EXPECT_FALSE(Contains(run.pty().output(),
                        "\x1b"
                        "c"));
}

// The end leaves the shell a clean line: `screen` stays as it was, seen from PC row
// `top`, with the cursor at the start of the row below its last row that shows
// anything, and that row and those below it blank in the terminal's own colours.
void ExpectShellLineBelow(EmulatedRun& run, const golden::Screen& screen, Look look = {},
                          int top = 1) {
  const int shell = ShellRow(screen, top);
  EXPECT_EQ(ScreenDifferences(run.vt(), screen, look, Blinking::kMarked, View{top, shell}), "");
  EXPECT_EQ(run.vt().cursor_row(), shell);
  EXPECT_EQ(run.vt().cursor_col(), 1);
}

// From wait `first` (from 0) on, each wait shows its screen with the cursor hidden,
// and a key goes on; then the program ends.
void WalkToTheEnd(EmulatedRun& run, const std::vector<golden::Screen>& screens, Look look,
                  Clock::time_point deadline, int first = 0) {
  for (int wait = first; wait < kWaits; ++wait) {
    std::string why;
    ASSERT_TRUE(run.AtWaitShowing(screens[wait], look, deadline, why))
        << "wait " << wait + 1 << ":\n"
        << why << run.Tail();
    EXPECT_FALSE(run.vt().cursor_visible()) << "wait " << wait + 1;
    run.pty().Type(kKeys[wait]);
  }
  ASSERT_TRUE(run.Ended(deadline)) << run.Tail();
}

// Through the waits from `first` (from 0) to the one numbered `wait` (from 1), where it
// stays.
void WalkTo(EmulatedRun& run, int wait, Clock::time_point deadline, int first = 0) {
  for (int w = first; w < wait; ++w) {
    std::string why;
    ASSERT_TRUE(run.AtWaitShowing(Golden()[w], Look{}, deadline, why)) << "wait " << w + 1 << ":\n"
                                                                       << why << run.Tail();
    if (w + 1 < wait) run.pty().Type(kKeys[w]);
  }
}

struct Size {
  int rows;
  int cols;
};

class DemoOnATerminalTest : public ::testing::TestWithParam<Size> {};

TEST_P(DemoOnATerminalTest, ShowsEachPageThenLeavesTheLastScreenAndTheTerminalAsFound) {
  EmulatedRun run(kDemo, GetParam().rows, GetParam().cols);
  run.vt().Feed("\x1b[6 q");  // the user's own cursor: a steady bar
  const auto deadline = Clock::now() + kTimeLimit;
  ASSERT_NO_FATAL_FAILURE(WalkToTheEnd(run, Golden(), Look{}, deadline));
  ASSERT_TRUE(WIFEXITED(*run.pty().status()));
  EXPECT_EQ(WEXITSTATUS(*run.pty().status()), 0);
  // The last page and the closing lines stay, the cursor under them, in its shape.
  ExpectShellLineBelow(run, Golden()[kWaits]);
  EXPECT_EQ(run.vt().cursor_row(), Golden()[kWaits].cursor_row);
  EXPECT_TRUE(Contains(run.pty().output(), "\x1bP$q q\x1b\\"));  // it was asked for
  EXPECT_EQ(run.vt().cursor_shape(), 3);                         // VTERM_PROP_CURSORSHAPE_BAR_LEFT
  EXPECT_FALSE(run.vt().cursor_blinks());
  ExpectTerminalGivenBack(run);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DemoOnATerminalTest,
                         ::testing::Values(Size{25, 80}, Size{24, 80}, Size{40, 120}),
                         [](const auto& param_info) {
                           return std::to_string(param_info.param.cols) + "x" +
                                  std::to_string(param_info.param.rows);
                         });

TEST(DemoArgumentsTest, ArgumentsChangeNothing) {
  EmulatedRun run(kDemo, 25, 80, {}, {"--help", "-h", "--version", "9", "/no/such/file", ""});
  const auto deadline = Clock::now() + kTimeLimit;
  ASSERT_NO_FATAL_FAILURE(WalkToTheEnd(run, Golden(), Look{}, deadline));
  ASSERT_TRUE(WIFEXITED(*run.pty().status()));
  EXPECT_EQ(WEXITSTATUS(*run.pty().status()), 0);
  ExpectShellLineBelow(run, Golden()[kWaits]);
  ExpectTerminalGivenBack(run);
}

struct LookCase {
  const char* name;
  std::vector<std::string> env;
  Look look;
  bool monochrome_pc;  // the program itself sees a monochrome adapter
  bool asked;          // the cursor shape is asked for
};

class DemoLookTest : public ::testing::TestWithParam<LookCase> {};

TEST_P(DemoLookTest, EveryPageShowsAsTheTerminalCan) {
  const LookCase& c = GetParam();
  const std::vector<golden::Screen>& screens = c.monochrome_pc ? Monochrome() : Golden();
  ASSERT_EQ(screens.size(), static_cast<std::size_t>(kWaits + 1));
  EmulatedRun run(kDemo, 25, 80, c.env);
  const auto deadline = Clock::now() + kTimeLimit;
  ASSERT_NO_FATAL_FAILURE(WalkToTheEnd(run, screens, c.look, deadline));
  EXPECT_EQ(WEXITSTATUS(*run.pty().status()), 0);
  ExpectShellLineBelow(run, screens[kWaits], c.look);
  EXPECT_EQ(Contains(run.pty().output(), "\x1bP$q q"), c.asked);
  if (c.look.ascii) {
    for (unsigned char b : run.pty().output()) ASSERT_LT(b, 0x80);
  }
  ExpectTerminalGivenBack(run);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, DemoLookTest,
    ::testing::Values(
        LookCase{"TrueColour", {"COLORTERM=truecolor"}, {Colours::kTrueColour, false}, false, true},
        // xterm itself: REP besides the erases.
        LookCase{
            "XtermRepeats", {"XTERM_VERSION=XTerm(379)"}, {Colours::kIndexed, false}, false, true},
        LookCase{"NoColor", {"NO_COLOR=1"}, {Colours::kMonochrome, false}, true, true},
        LookCase{"Dumb", {"TERM=dumb"}, {Colours::kMonochrome, false}, true, false},
        LookCase{"AsciiLocale", {"LANG=C"}, {Colours::kIndexed, true}, false, true},
        LookCase{"LinuxConsole",
                 {"TERM=linux", "COLORTERM=truecolor"},
                 {Colours::kIndexed, false},
                 false,
                 false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(DemoBlinkTest, BlinkingCellsAloneAreRedrawnInBothPhasesOnlyWhileShown) {
  EmulatedRun run(kDemo, 25, 80);
  const auto deadline = Clock::now() + kTimeLimit;
  ASSERT_NO_FATAL_FAILURE(WalkTo(run, 1, deadline));
  // No blinking cells: it sleeps for good.
  EXPECT_EQ(run.pty().PollTimeoutWhenBlocked(deadline), -1);
  run.pty().Type(" ");
  ASSERT_NO_FATAL_FAILURE(WalkTo(run, 7, deadline, 1));
  const golden::Screen& page = Golden()[6];
  const std::optional<long long> timeout = run.pty().PollTimeoutWhenBlocked(deadline);
  ASSERT_TRUE(timeout.has_value());
  EXPECT_GT(*timeout, 0);
  EXPECT_LE(*timeout, 229);

  std::vector<std::pair<int, int>> blinking;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const platform::Cell& cell = page.At(r, c);
      if (platform::Blinks(cell.attr) && cell.ch != ' ') blinking.emplace_back(r, c);
    }
  }
  ASSERT_FALSE(blinking.empty());
  run.vt().ClearDamage();
  bool seen_shown = false;
  bool seen_hidden = false;
  ASSERT_TRUE(run.pty().PumpUntil(
      [&] {
        // All blinking cells change together.
        const auto [r, c] = blinking.front();
        if (run.vt().At(r, c).ch == U' ') {
          seen_hidden = true;
        } else if (seen_hidden) {
          seen_shown = true;
        }
        return seen_hidden && seen_shown;
      },
      deadline));
  EXPECT_EQ(ScreenDifferences(run.vt(), page, Look{}, Blinking::kEitherPhase), "");
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (!run.vt().Damaged(r, c)) continue;
      EXPECT_TRUE(platform::Blinks(page.At(r, c).attr))
          << "redrawn, yet not blinking: row " << r << " col " << c;
    }
  }
  // Still a key wait: a key goes on.
  run.pty().Type(" ");
  ASSERT_NO_FATAL_FAILURE(WalkToTheEnd(run, Golden(), Look{}, deadline, 7));
  EXPECT_EQ(WEXITSTATUS(*run.pty().status()), 0);
}

TEST(DemoSizeTest, ASmallTerminalShowsTheNoticeAndThePageComesBackWhenEnlarged) {
  EmulatedRun run(kDemo, 25, 80);
  const auto deadline = Clock::now() + kTimeLimit;
  ASSERT_NO_FATAL_FAILURE(WalkTo(run, 1, deadline));
  run.Resize(20, 60);
  ASSERT_TRUE(run.pty().PumpUntil(
      [&] {
        return run.vt().Text(10, 1, 60).find("Terminal size 60x20, needs 80x24") !=
                   std::string::npos &&
               run.pty().IdleAtWait();
      },
      deadline))
      << run.Tail();
  // Keys typed while the notice shows turn no page that the user never saw.
  run.pty().Type("x\x1b[A ");
  ASSERT_TRUE(run.pty().PumpUntil([&] { return run.pty().IdleAtWait(); }, deadline)) << run.Tail();
  run.Resize(30, 100);
  // A lone Esc: a key once nothing follows it for a moment.
  std::string why;
  ASSERT_TRUE(run.AtWaitShowing(Golden()[0], Look{}, deadline, why)) << why << run.Tail();
  run.pty().Type("\x1b");
  ASSERT_NO_FATAL_FAILURE(WalkToTheEnd(run, Golden(), Look{}, deadline, 1));
  EXPECT_EQ(WEXITSTATUS(*run.pty().status()), 0);
  ExpectTerminalGivenBack(run);
}

TEST(DemoSizeTest, ASignalWhileTheNoticeShowsLeavesTheShellACleanLineBelowWhatFits) {
  EmulatedRun run(kDemo, 25, 80);
  const auto deadline = Clock::now() + kTimeLimit;
  ASSERT_NO_FATAL_FAILURE(WalkTo(run, 1, deadline));
  constexpr int kSmallRows = 20, kSmallCols = 60;
  run.Resize(kSmallRows, kSmallCols);
  ASSERT_TRUE(run.pty().PumpUntil(
      [&] {
        return run.vt().Text(10, 1, kSmallCols).find("Terminal size") != std::string::npos &&
               run.pty().IdleAtWait();
      },
      deadline))
      << run.Tail();
  kill(run.pty().pid(), SIGTERM);
  ASSERT_TRUE(run.Ended(deadline));
  EXPECT_EQ(WEXITSTATUS(*run.pty().status()), 128 + SIGTERM);
  ExpectTerminalGivenBack(run);
  // The page as far as it fits, and the shell's line below its last row that shows
  // anything; when that is the terminal's last row, the terminal has scrolled up one.
  const golden::Screen& page = Golden()[0];
  golden::Screen cut = page;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (r > kSmallRows || c > kSmallCols) cut.At(r, c) = platform::Cell{' ', 0x07};
    }
  }
  const int shell = ShellRow(cut);
  const View view = shell <= kSmallRows ? View{1, shell} : View{2, kSmallRows};
  EXPECT_EQ(ScreenDifferences(run.vt(), page, Look{}, Blinking::kMarked, view), "");
  EXPECT_EQ(run.vt().cursor_row(), std::min(shell, kSmallRows));
  EXPECT_EQ(run.vt().cursor_col(), 1);
}

// A terminal's answers, one sequence each: DCS ... ST, or CSI ... and its final byte.
std::vector<std::string> EachReply(const std::string& bytes) {
  std::vector<std::string> out;
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = at + 2;
    if (bytes.compare(at, 2, "\x1bP") == 0) {
      end = bytes.find("\x1b\\", at);
      end = end == std::string::npos ? bytes.size() : end + 2;
    } else {
      while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
      end = std::min(end + 1, bytes.size());
    }
    out.push_back(bytes.substr(at, end - at));
    at = end;
  }
  return out;
}

// How a slow terminal's held answers come: one read for each, or one byte every 80 ms,
// longer than any key's sequence takes, Esc's included.
enum class Arrival : bool { kReadByRead, kByteByByte };

class DemoLateAnswerTest : public ::testing::TestWithParam<Arrival> {};

TEST_P(DemoLateAnswerTest, AnswersThatComeAfterTheTimeOutEndNoWait) {
  EmulatedRun run(kDemo, 25, 80);
  // A terminal slow to answer: its replies are held until the program has given up
  // waiting for them and shows the first page.
  std::string held;
  run.pty().ShowOn([&](std::string_view bytes) {
    held += run.vt().Feed(bytes);
    return std::string();
  });
  const auto deadline = Clock::now() + kTimeLimit;
  std::string why;
  ASSERT_TRUE(run.AtWaitShowing(Golden()[0], Look{}, deadline, why)) << why << run.Tail();
  const std::vector<std::string> replies = EachReply(held);
  ASSERT_GE(replies.size(), 2u) << held;  // the cursor shape, the device attributes
  for (const std::string& reply : replies) {
    if (GetParam() == Arrival::kReadByRead) {
      run.pty().Type(reply);
    } else {
      for (const char b : reply) {
        run.pty().Type(std::string(1, b));
        const auto next = Clock::now() + 80ms;
        run.pty().PumpUntil([&] { return Clock::now() >= next; }, deadline);
      }
    }
    // None of it ends the first wait.
    ASSERT_TRUE(run.AtWaitShowing(Golden()[0], Look{}, deadline, why)) << why << run.Tail();
  }
  ASSERT_NO_FATAL_FAILURE(WalkToTheEnd(run, Golden(), Look{}, deadline));
  EXPECT_EQ(WEXITSTATUS(*run.pty().status()), 0);
  ExpectTerminalGivenBack(run);
}

INSTANTIATE_TEST_SUITE_P(Arrivals, DemoLateAnswerTest,
                         ::testing::Values(Arrival::kReadByRead, Arrival::kByteByByte),
                         [](const auto& param_info) {
                           return param_info.param == Arrival::kReadByRead ? "ReadByRead"
                                                                           : "ByteByByte";
                         });

struct SignalCase {
  int sig;
  int wait;  // from 1
};

class DemoSignalTest : public ::testing::TestWithParam<SignalCase> {};

TEST_P(DemoSignalTest, EndsWith128PlusTheSignalAndGivesTheTerminalBack) {
  EmulatedRun run(kDemo, 25, 80);
  const auto deadline = Clock::now() + kTimeLimit;
  ASSERT_NO_FATAL_FAILURE(WalkTo(run, GetParam().wait, deadline));
  kill(run.pty().pid(), GetParam().sig);
  ASSERT_TRUE(run.Ended(deadline));
  ASSERT_TRUE(WIFEXITED(*run.pty().status()));
  EXPECT_EQ(WEXITSTATUS(*run.pty().status()), 128 + GetParam().sig);
  // The page stays, in its visible phase, blinking marked for the terminal, and the
  // shell's prompt comes below it, not over the key prompt.
  ExpectShellLineBelow(run, Golden()[GetParam().wait - 1]);
  ExpectTerminalGivenBack(run);
}

std::string SignalName(int sig) {
  if (sig >= SIGRTMIN && sig <= SIGRTMAX) return "RTMIN" + std::to_string(sig - SIGRTMIN);
  return sigabbrev_np(sig);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, DemoSignalTest,
    ::testing::Values(SignalCase{SIGTERM, 1}, SignalCase{SIGHUP, 7}, SignalCase{SIGQUIT, 9},
                      SignalCase{SIGINT, 4}, SignalCase{SIGUSR1, 2}, SignalCase{SIGUSR2, 3},
                      SignalCase{SIGALRM, 5}, SignalCase{SIGPIPE, 6}, SignalCase{SIGVTALRM, 8},
                      SignalCase{SIGPROF, 1}, SignalCase{SIGIO, 2}, SignalCase{SIGPWR, 3},
                      SignalCase{SIGSTKFLT, 4}, SignalCase{SIGRTMIN, 5}, SignalCase{SIGRTMAX, 9}),
    [](const auto& param_info) {
      return SignalName(param_info.param.sig) + "AtWait" + std::to_string(param_info.param.wait);
    });

TEST(DemoStuckTerminalTest, ASignalEndsItWithinAboutASecondWhileTheTerminalTakesNoOutput) {
  EmulatedRun run(kDemo, 25, 80);
  const auto deadline = Clock::now() + kTimeLimit;
  ASSERT_NO_FATAL_FAILURE(WalkTo(run, 1, deadline));
  // The terminal stops reading. Each resize asks for the whole screen again, until a
  // frame no longer fits into what the terminal holds unread.
  for (int i = 1; run.pty().PollEvents() != POLLOUT; ++i) {
    ASSERT_LT(i, 1000) << "every frame went out";
    run.pty().Resize(i % 2 == 0 ? 25 : 30, i % 2 == 0 ? 80 : 100);
    ASSERT_TRUE(run.pty().AsleepWithoutReading(deadline));
    ASSERT_FALSE(run.pty().status());
  }
  const auto signalled = Clock::now();
  kill(run.pty().pid(), SIGTERM);
  ASSERT_TRUE(run.pty().EndedWithoutReading(deadline)) << "still writing";
  const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - signalled);
  // One second for the rest of the frame and the last one; more only on a loaded machine.
  EXPECT_LT(took.count(), 5000);
  std::printf("ended %lld ms after the signal\n", static_cast<long long>(took.count()));
  ASSERT_TRUE(WIFEXITED(*run.pty().status()));
  EXPECT_EQ(WEXITSTATUS(*run.pty().status()), 128 + SIGTERM);
  EXPECT_TRUE(SameSettings(run.pty().SettingsBeforeStart(), run.pty().Settings()));
}

TEST(DemoStopTest, StoppedItGivesTheTerminalBackAndContinuedItDrawsAgainAndWaitsOn) {
  EmulatedRun run(kDemo, 25, 80, {}, {}, /*as_job=*/true);
  const auto deadline = Clock::now() + kTimeLimit;
  ASSERT_NO_FATAL_FAILURE(WalkTo(run, 2, deadline));
  kill(run.pty().pid(), SIGTSTP);
  ASSERT_TRUE(run.pty().PumpUntil([&] { return run.pty().Stopped(); }, deadline));
  run.pty().Pump(0);
  EXPECT_TRUE(SameSettings(run.pty().SettingsBeforeStart(), run.pty().Settings()));
  EXPECT_TRUE(run.vt().cursor_visible());
  EXPECT_EQ(run.vt().Pen().fg.kind, VtColour::Kind::kDefault);
  // The shell writes over the screen meanwhile.
  run.vt().Feed("\x1b[H\x1b[2J[1]+  Stopped    orato-demo\r\n$ fg\r\n");
  kill(run.pty().pid(), SIGCONT);
  ASSERT_NO_FATAL_FAILURE(WalkToTheEnd(run, Golden(), Look{}, deadline, 1));
  EXPECT_EQ(WEXITSTATUS(*run.pty().status()), 0);
  ExpectTerminalGivenBack(run);
}

TEST(DemoHangUpTest, ClosingTheTerminalEndsTheProgramWithoutSpinning) {
  EmulatedRun run(kDemo, 25, 80);
  const auto deadline = Clock::now() + kTimeLimit;
  ASSERT_NO_FATAL_FAILURE(WalkTo(run, 3, deadline));
  clockid_t cpu_clock;
  ASSERT_EQ(clock_getcpuclockid(run.pty().pid(), &cpu_clock), 0);
  timespec cpu_before{};
  clock_gettime(cpu_clock, &cpu_before);
  const auto closed = Clock::now();
  run.pty().CloseMaster();
  ASSERT_TRUE(run.Ended(closed + kTimeLimit)) << "still running after the terminal went";
  ASSERT_TRUE(WIFEXITED(*run.pty().status()));
  // As the hang-up signal ends it, whether the signal, a failed read or a failed write
  // told it first; the last frame that cannot go out changes nothing.
  EXPECT_EQ(WEXITSTATUS(*run.pty().status()), 128 + SIGHUP);
  const rusage& used = run.pty().usage();
  auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  const double after_close = seconds(used.ru_utime) + seconds(used.ru_stime) -
                             (static_cast<double>(cpu_before.tv_sec) + cpu_before.tv_nsec / 1e9);
  EXPECT_LT(after_close, 0.25) << "spun on the closed terminal";
}

class DemoCrashTest : public ::testing::TestWithParam<int> {};

TEST_P(DemoCrashTest, ACrashSignalGivesTheTerminalBackThenTakesItsAction) {
  EmulatedRun run(kDemo, 25, 80, {WithoutSanitizerCrashHandlers()});
  const auto deadline = Clock::now() + kTimeLimit;
  ASSERT_NO_FATAL_FAILURE(WalkTo(run, 2, deadline));
  kill(run.pty().pid(), GetParam());
  ASSERT_TRUE(run.Ended(deadline));
  ASSERT_TRUE(WIFSIGNALED(*run.pty().status())) << *run.pty().status();
  EXPECT_EQ(WTERMSIG(*run.pty().status()), GetParam());
  EXPECT_TRUE(SameSettings(run.pty().SettingsBeforeStart(), run.pty().Settings()));
  EXPECT_TRUE(run.vt().cursor_visible());
  EXPECT_EQ(run.vt().Pen().fg.kind, VtColour::Kind::kDefault);
  // No last frame: the page as drawn during the wait, the shell's line below it.
  const int shell = ShellRow(Golden()[1]);
  EXPECT_EQ(
      ScreenDifferences(run.vt(), Golden()[1], Look{}, Blinking::kEitherPhase, View{1, shell}), "");
  EXPECT_EQ(run.vt().cursor_row(), shell);
  EXPECT_EQ(run.vt().cursor_col(), 1);
}

INSTANTIATE_TEST_SUITE_P(Crashes, DemoCrashTest,
                         ::testing::Values(SIGSEGV, SIGABRT, SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ),
                         [](const auto& param_info) {
                           return std::string(sigabbrev_np(param_info.param));
                         });

TEST(DemoFloodTest, AMegabyteOfRandomBytesEndsOneWaitAndIsDiscarded) {
  EmulatedRun run(kDemo, 25, 80);
  const auto deadline = Clock::now() + kTimeLimit;
  ASSERT_NO_FATAL_FAILURE(WalkTo(run, 3, deadline));
  std::mt19937 random(20240605);
  std::string flood(1 << 20, '\0');
  for (char& b : flood) b = static_cast<char>(random() & 0xFF);
  run.pty().TypeFlood(flood, deadline);
  // The next page waits for a key of its own: nothing of the flood is left.
  ASSERT_NO_FATAL_FAILURE(WalkToTheEnd(run, Golden(), Look{}, deadline, 3));
  EXPECT_EQ(WEXITSTATUS(*run.pty().status()), 0);
  ExpectTerminalGivenBack(run);
}

TEST(DemoWithoutTerminalTest, WritesOneLineToStandardErrorAndFails) {
  int out[2];
  int err[2];
  ASSERT_EQ(pipe(out), 0);
  ASSERT_EQ(pipe(err), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    setsid();  // no controlling terminal: /dev/tty cannot be opened
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    dup2(out[1], 1);
    dup2(err[1], 2);
    execl(kDemo, kDemo, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  auto drain = [](int fd) {
    std::string s;
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0) s.append(buffer, static_cast<std::size_t>(n));
    close(fd);
    return s;
  };
  const std::string stdout_text = drain(out[0]);
  const std::string stderr_text = drain(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_NE(WEXITSTATUS(status), 0);
  EXPECT_EQ(stdout_text, "");
  ASSERT_FALSE(stderr_text.empty());
  EXPECT_EQ(stderr_text.find('\n'), stderr_text.size() - 1) << stderr_text;
  EXPECT_TRUE(Contains(stderr_text, "no terminal")) << stderr_text;
}

}  // namespace
}  // namespace orato::testing
