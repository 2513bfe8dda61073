// The real program on a pseudo-terminal, as a user runs it.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>
#include <vector>

#include "tests/terminal/pty_session.h"
#include "tests/terminal/text_screen.h"

namespace orato::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kDemo = ORATO_DEMO_PATH;
constexpr auto kTimeLimit = 60s;  // generous: sanitizer builds are slow

bool Contains(const std::string& s, const char* what) {
  return s.find(what) != std::string::npos;
}

// Readable in a failure message.
std::string Printable(const std::string& s) {
  std::string out;
  for (unsigned char c : s.substr(s.size() > 3000 ? s.size() - 3000 : 0)) {
    if (c == 0x1b) {
      out += "\\e";
    } else if (c < 0x20) {
      out += "^" + std::string(1, static_cast<char>(c + 0x40));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// What an 80 x 25 terminal shows after the output so far.
TextScreen Shown(const PtySession& s) {
  TextScreen screen(25);
  screen.Feed(s.output());
  return screen;
}

bool ShowsAPrompt(const TextScreen& screen) {
  for (int r = 1; r <= 25; ++r) {
    if (Contains(screen.Row(r), "Press any key to")) return true;
  }
  return false;
}

// Started, at its first key wait, with the opening line and a prompt shown.
void StartAtFirstWait(PtySession& s, PtySession::Clock::time_point deadline) {
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(s.PumpUntil(
      [&] {
        const TextScreen screen = Shown(s);
        return screen.Row(1) == "Orato demonstration begins here:" && ShowsAPrompt(screen) &&
               s.InRawMode() && s.IdleAtWait();
      },
      deadline))
      << Printable(s.output());
}

// Keys for the waits in turn: Ctrl-C first, a plain key here.
const std::vector<std::string> kKeys = {"\x03",     "\x1b[A",   "x",    "\x1bOP",   "\r",
                                        "\x1b[15~", "\xc3\xa9", "\x1a", "\x1b[1;5D"};

// A key at every wait until the program ends; the number typed.
int TypeUntilTheEnd(PtySession& s, PtySession::Clock::time_point deadline,
                    const std::vector<std::string>& keys = kKeys) {
  int typed = 0;
  while (!s.status() && PtySession::Clock::now() < deadline) {
    if (s.IdleAtWait()) s.Type(keys[typed++ % keys.size()]);
    s.Pump(20);
  }
  s.PumpUntil([&] { return s.status().has_value(); }, deadline);
  s.Pump(0);
  return typed;
}

// The end of every run: the terminal's pen, cursor shape and cursor back, and never
// the alternate screen or a reset, which would take the last screen away.
void ExpectTerminalGivenBack(const PtySession& s) {
  const std::string& out = s.output();
  EXPECT_TRUE(SameSettings(s.SettingsBeforeStart(), s.Settings()));
  const std::size_t restore = out.rfind("\x1b[0m\x1b[0 q");
  ASSERT_NE(restore, std::string::npos) << Printable(out);
  EXPECT_TRUE(
      std::regex_match(out.substr(restore + 9), std::regex("\x1b\\[\\d+;\\d+H\x1b\\[\\?25h")))
      << Printable(out);
  for (const char* forbidden : {"\x1b[?1049h", "\x1b[?1047h", "\x1b[?47h",
                                "\x1b"
                                "c"}) {
    EXPECT_FALSE(Contains(out, forbidden)) << Printable(forbidden);
  }
}

TEST(DemoInPtyTest, RunsToTheEndWithAKeyAtEachWaitAndLeavesTheTerminalAsFound) {
  PtySession s(kDemo, 25, 80);
  const auto deadline = PtySession::Clock::now() + kTimeLimit;
  StartAtFirstWait(s, deadline);
  const int keys = TypeUntilTheEnd(s, deadline);
  ASSERT_TRUE(s.status()) << "still running after " << keys << " keys\n" << Printable(s.output());
  EXPECT_TRUE(WIFEXITED(*s.status()));
  EXPECT_EQ(WEXITSTATUS(*s.status()), 0);
  EXPECT_GE(keys, 1);
  ExpectTerminalGivenBack(s);
  // The closing lines stand on the screen, and the shell's prompt will come under them.
  const TextScreen screen = Shown(s);
  const int row = screen.cursor_row();
  ASSERT_GE(row, 3);
  EXPECT_EQ(screen.Row(row - 2), "This ends the demonstration.");
  EXPECT_EQ(screen.Row(row - 1), "The normal text attribute has not been disturbed.");
  EXPECT_EQ(screen.Row(row), "");
  EXPECT_EQ(screen.cursor_col(), 1);
}

TEST(DemoInPtyTest, ASmallTerminalShowsTheNoticeAndTheScreenComesBackWhenEnlarged) {
  PtySession s(kDemo, 25, 80);
  const auto deadline = PtySession::Clock::now() + kTimeLimit;
  StartAtFirstWait(s, deadline);
  s.Resize(20, 60);
  ASSERT_TRUE(s.PumpUntil([&] { return Contains(s.output(), "Terminal size 60x20, needs 80x25"); },
                          deadline))
      << Printable(s.output());
  ASSERT_NE(Shown(s).Row(1), "Orato demonstration begins here:");
  ASSERT_TRUE(s.PumpUntil([&] { return s.IdleAtWait(); }, deadline));
  s.Resize(30, 100);
  ASSERT_TRUE(s.PumpUntil(
      [&] {
        const TextScreen screen = Shown(s);
        return screen.Row(1) == "Orato demonstration begins here:" && ShowsAPrompt(screen);
      },
      deadline))
      << Printable(s.output());
  // A lone Esc: a key once nothing follows it for a moment.
  TypeUntilTheEnd(s, deadline, {"\x1b"});
  ASSERT_TRUE(s.status());
  EXPECT_EQ(WEXITSTATUS(*s.status()), 0);
  ExpectTerminalGivenBack(s);
}

TEST(DemoInPtyTest, SigtermAtAWaitEndsWith143AfterGivingTheTerminalBack) {
  PtySession s(kDemo, 25, 80);
  const auto deadline = PtySession::Clock::now() + kTimeLimit;
  StartAtFirstWait(s, deadline);
  kill(s.pid(), SIGTERM);
  ASSERT_TRUE(s.PumpUntil([&] { return s.status().has_value(); }, deadline));
  s.Pump(0);
  EXPECT_TRUE(WIFEXITED(*s.status()));
  EXPECT_EQ(WEXITSTATUS(*s.status()), 128 + SIGTERM);
  ExpectTerminalGivenBack(s);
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
