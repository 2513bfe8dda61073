// Every attribute and glyph through the terminal host, on an independent terminal
// emulator, in each way a terminal can show them; and a real fault.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "tests/terminal/attribute_chart.h"
#include "tests/terminal/emulated_run.h"

namespace orato::testing {
namespace {

using namespace std::chrono_literals;
using Clock = PtySession::Clock;

// The chart program's path, a macro that the build has to define.
constexpr const char* kChart = ORATO_CHART_PATH;
constexpr auto kTimeLimit = 60s;

// One kind of terminal: the environment that announces it, the look the host should choose for it,
// and how blinking cells must stand once the program has ended.
struct ChartCase {
  const char* name;
  std::vector<std::string> env;
  Look look;
  Blinking after_end;
};

class ChartTest : public ::testing::TestWithParam<ChartCase> {};

TEST_P(ChartTest, EveryAttributeAndGlyphShowsAsTheTerminalCanAndStaysAfterTheEnd) {
  const ChartCase& c = GetParam();
  const golden::Screen chart = AttributeChart();
  EmulatedRun run(kChart, 25, 80, c.env);
  // One deadline covers the whole test, so a slow start leaves less time for the end.
  const auto deadline = Clock::now() + kTimeLimit;
  std::string why;
  // Checked while the program waits for its key, because typing one ends it and the running
  // picture is gone.
  ASSERT_TRUE(run.AtWaitShowing(chart, c.look, deadline, why)) << why << run.Tail();
  EXPECT_FALSE(run.vt().cursor_visible());
  run.pty().Type("q");
  ASSERT_TRUE(run.Ended(deadline)) << run.Tail();
  // Has to be an assertion that stops the test: the exit code read next means something only after
  // a normal exit.
  ASSERT_TRUE(WIFEXITED(*run.pty().status()));
  EXPECT_EQ(WEXITSTATUS(*run.pty().status()), 0);
  // The visible phase, marked to go on blinking where SGR 5 means blink; the shell's
  // line below it, cleared.
  const int shell = ShellRow(chart);
  // The chart's last row in use is 21, so shell is 22 and the rows from there down must be blank.
  EXPECT_EQ(ScreenDifferences(run.vt(), chart, c.look, c.after_end, View{1, shell}), "");
  EXPECT_EQ(run.vt().cursor_row(), shell);
  EXPECT_EQ(run.vt().cursor_col(), 1);
  // Can still be read after the end, since the session keeps its own descriptor of the terminal
  // open.
  EXPECT_TRUE(SameSettings(run.pty().SettingsBeforeStart(), run.pty().Settings()));
  EXPECT_TRUE(run.vt().cursor_visible());
  EXPECT_EQ(run.vt().Pen().fg.kind, VtColour::Kind::kDefault);
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, ChartTest,
    ::testing::Values(
        ChartCase{"Indexed", {}, {Colours::kIndexed, false}, Blinking::kMarked},
        ChartCase{
            "TrueColour", {"COLORTERM=24bit"}, {Colours::kTrueColour, false}, Blinking::kMarked},
        ChartCase{"NoColor", {"NO_COLOR=yes"}, {Colours::kMonochrome, false}, Blinking::kMarked},
        ChartCase{
            "PosixLocale", {"LANG", "LC_ALL=POSIX"}, {Colours::kIndexed, true}, Blinking::kMarked},
        // SGR 5 gives a bright background on the console: never sent there.
        ChartCase{"LinuxConsole", {"TERM=linux"}, {Colours::kIndexed, false}, Blinking::kSteady}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(ChartCrashTest, ARealFaultGivesTheTerminalBackThenTakesItsDefaultAction) {
  // A sanitizer's own handler could catch the fault and end the program in its own way, hiding the
  // signal that is checked below.
  EmulatedRun run(kChart, 25, 80, {WithoutSanitizerCrashHandlers()}, {"crash"});
  const auto deadline = Clock::now() + kTimeLimit;
  std::string why;
  ASSERT_TRUE(run.AtWaitShowing(AttributeChart(), Look{}, deadline, why)) << why << run.Tail();
  run.pty().Type("q");
  ASSERT_TRUE(run.Ended(deadline)) << run.Tail();
  // Death by the signal itself is wanted, not an exit code: a handler that restores the terminal
  // must still let the fault take its course.
  ASSERT_TRUE(WIFSIGNALED(*run.pty().status())) << *run.pty().status();
  EXPECT_EQ(WTERMSIG(*run.pty().status()), SIGILL);
  EXPECT_TRUE(SameSettings(run.pty().SettingsBeforeStart(), run.pty().Settings()));
  EXPECT_TRUE(run.vt().cursor_visible());
  EXPECT_EQ(run.vt().Pen().fg.kind, VtColour::Kind::kDefault);
}

}  // namespace
}  // namespace orato::testing
