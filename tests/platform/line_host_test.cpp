// The standard output host: screen rows as lines, checked as bytes, and a plain program
// that writes through it, seen through a pipe and through a terminal.
#include "orato/platform/line_host.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "orato/platform/exit_chain.h"
#include "tests/support/pty_session.h"

extern char** environ;

namespace orato::platform {
namespace {

// RowLine fills the caller's buffer and returns the length, so the string is built from pointer
// and count and needs no closing zero.
std::string Line(const PcScreen& s, int row, LineLook look) {
  char out[kMaxRowLineBytes];
  return std::string(out, RowLine(s, row, look, out));
}

// Each char is stored as one code page byte in one cell, from a row and column that count from 1.
// Nothing wraps, so the text must fit in the rest of the row.
void Put(PcScreen& s, int row, int col, std::string_view text, std::uint8_t attr) {
  for (char ch : text) s.At(row, col++) = Cell{static_cast<std::uint8_t>(ch), attr};
}

// The first flag allows colour; the second allows UTF-8 glyphs, without which their ASCII
// look-alikes are written.
constexpr LineLook kPlain{false, true};
constexpr LineLook kColour{true, true};
constexpr LineLook kAscii{false, false};

TEST(RowLineTest, GivesTheRowsGlyphsAndColoursAsTheLookAllows) {
  PcScreen s;
  Put(s, 1, 3, "ab", 0x07);
  Put(s, 1, 5, "cd", 0x4E);
  Put(s, 1, 7, "e", 0x07);
  Put(s, 2, 1, "\xFE\x10\xC4\x01", 0x07);
  Put(s, 3, 1, "bar", 0x1F);
  Put(s, 3, 4, "   ", 0x1F);  // blanks on blue: seen only in colour
  Put(s, 4, 1, "x", 0x8C);
  Put(s, 4, 2, "   ", 0x0C);  // blanks on black: never seen
  struct Case {
    int row;
    LineLook look;
    std::string want;
  };
  // The low four bits of an attribute are the foreground, the next three the background and the
  // top bit blink: 0x4E gives 93 on 41, and 0x8C gives 91 with 5 for blink and no code for its
  // black background. 0x07 is the terminal's default look, so it needs no sequence of its own,
  // only the reset after a coloured run. An untouched row is just a line end.
  const Case cases[] = {
      {1, kPlain, "  abcde\n"},
      {1, kColour, "  ab\x1b[0;93;41mcd\x1b[0me\n"},
      {2, kPlain, "\u25A0\u25BA\u2500\u263A\n"},
      {2, kAscii, "#>-o\n"},
      {3, kPlain, "bar\n"},
      {3, kColour, "\x1b[0;97;44mbar   \x1b[0m\n"},
      {4, kColour, "\x1b[0;91;5mx\x1b[0m\n"},
      {5, kPlain, "\n"},
      {5, kColour, "\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Line(s, c.row, c.look), c.want) << "row " << c.row << " colour " << c.look.colour;
  }
}

TEST(RowLineTest, AFullRowOfTheWidestGlyphsInChangingColoursFits) {
  PcScreen s;
  for (int col = 1; col <= kCols; ++col) {
    // Neighbouring cells differ in foreground, so no two share a sequence, and both attributes
    // also set background and blink, which makes each sequence long.
    s.At(1, col) = Cell{0xC4, static_cast<std::uint8_t>(col % 2 == 0 ? 0xFC : 0xF9)};
  }
  const std::string line = Line(s, 1, kColour);
  EXPECT_LE(line.size(), kMaxRowLineBytes);
  // Column 1 is odd and takes 0xF9: a sequence of 12 bytes, then the three UTF-8 bytes of the line
  // glyph, 15 in all.
  EXPECT_EQ(line.substr(0, 15), "\x1b[0;94;47;5m\u2500");
  EXPECT_EQ(line.substr(line.size() - 5), "\x1b[0m\n");
}

TEST(LineLookTest, ColourOnlyOnATerminalWithoutNoColourAndGlyphsAsTheLocaleSays) {
  std::map<std::string, std::string> vars;
  // Holds vars by reference, so each new assignment below is seen by the next LookOf. An unset
  // name gives null, as getenv does.
  const EnvironmentLookup env = [&](const char* name) -> const char* {
    auto it = vars.find(name);
    return it == vars.end() ? nullptr : it->second.c_str();
  };
  // A pipe is not a terminal, so colour stays off in both cases and only the glyph flag follows
  // the locale.
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  vars = {{"LANG", "en_GB.UTF-8"}};
  EXPECT_EQ(LookOf(fds[1], env), (LineLook{false, true}));
  // LC_ALL goes before LANG, so the UTF-8 locale in LANG no longer counts.
  vars = {{"LC_ALL", "C"}, {"LANG", "en_GB.UTF-8"}};
  EXPECT_EQ(LookOf(fds[1], env), (LineLook{false, false}));
  close(fds[0]);
  close(fds[1]);
}

TEST(LineHostDeathTest, AKeyWaitOrAFailedWriteEndsTheProgramWithARunTimeError) {
  // EXPECT_EXIT runs the block in a child process, so the host may end it; the exit code and the
  // message on standard error are both matched.
  EXPECT_EXIT(
      {
        LineHost host(stdout, kPlain);
        host.AwaitInput("WaitForKey");
      },
      ::testing::ExitedWithCode(LineHost::kNoKeyboard), "Runtime error 199 at WaitForKey");
  EXPECT_EXIT(
      {
        std::FILE* full = std::fopen("/dev/full", "w");
        std::setvbuf(full, nullptr, _IONBF, 0);
        LineHost host(full, kPlain);
        PcScreen screen;
        Put(screen, 1, 1, "lost", 0x07);
        host.RowFinished(screen, 1);
      },
      ::testing::ExitedWithCode(kWriteFault), "Runtime error 101 at EndLine");
}

// The plain program through a pipe: its lines, one a screen row, as the locale allows.
std::string RunThroughAPipe(const std::vector<std::string>& env) {
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  // The child needs only the write end, now its standard output.
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  // The child gets exactly these variables, so the locale of whoever runs the tests cannot change
  // the result. The pointers borrow from env, which outlives the spawn.
  std::vector<char*> envp;
  for (const std::string& e : env) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  char* argv[] = {const_cast<char*>(ORATO_PLAIN_PROGRAM), nullptr};
  pid_t pid = -1;
  const int rc = posix_spawn(&pid, ORATO_PLAIN_PROGRAM, &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must let go of its write end before it reads, or read would never report the end
  // and the loop would hang.
  close(fds[1]);
  std::string out;
  char buf[4096];
  ssize_t n;
  while (rc == 0 && (n = read(fds[0], buf, sizeof buf)) > 0)
    out.append(buf, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  if (rc == 0) waitpid(pid, &status, 0);
  // The mark makes the comparison in the test fail even when the lines themselves came out right.
  if (rc != 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) out += "<failed>";
  return out;
}

TEST(PlainProgramTest, ThroughAPipeWritesPlainLines) {
  EXPECT_EQ(RunThroughAPipe({"LANG=C.UTF-8"}),
            "    Plain lines from a plain program.\n"
            "    A word in yellow and a box \u25A0.\n");
  EXPECT_EQ(RunThroughAPipe({"LANG=C"}),
            "    Plain lines from a plain program.\n"
            "    A word in yellow and a box #.\n");
}

// Lines still in stdio's buffer when main returns are checked too: their loss is an error.
TEST(PlainProgramTest, OutputThatCannotBeWrittenAtTheEndIsARunTimeError) {
  // Standard error follows standard output into /dev/full, so the error message is lost as well
  // and only the exit code from echo reaches the pipe.
  const std::string command = std::string(ORATO_PLAIN_PROGRAM) + " >/dev/full 2>&1; echo $?";
  std::FILE* shell = popen(command.c_str(), "r");
  ASSERT_NE(shell, nullptr);
  std::string out;
  char buf[256];
  while (std::fgets(buf, sizeof buf, shell) != nullptr) out += buf;
  pclose(shell);
  EXPECT_EQ(out, "101\n");
}

// Through a terminal: colours unless NO_COLOR says otherwise; the terminal turns each
// line end into CR LF.
TEST(PlainProgramTest, OnATerminalColoursItsWordsUnlessAskedNotTo) {
  using namespace std::chrono_literals;
  struct Case {
    std::vector<std::string> env;
    std::string want;
  };
  // An empty NO_COLOR counts as not set, so the second case is still coloured; only a value turns
  // colour off. Attribute 0x0E becomes 93 with no background code, as black is the default.
  const Case cases[] = {
      {{"TERM=xterm", "LANG=C.UTF-8"},
       "    Plain lines from a plain program.\r\n"
       "    A word in \x1b[0;93myellow\x1b[0m and a box \u25A0.\r\n"},
      {{"TERM=xterm", "LANG=C.UTF-8", "NO_COLOR="},
       "    Plain lines from a plain program.\r\n"
       "    A word in \x1b[0;93myellow\x1b[0m and a box \u25A0.\r\n"},
      {{"TERM=xterm", "LANG=C.UTF-8", "NO_COLOR=1"},
       "    Plain lines from a plain program.\r\n"
       "    A word in yellow and a box \u25A0.\r\n"},
  };
  for (const Case& c : cases) {
    testing::PtyOptions options;
    // This replaces the whole environment, so a NO_COLOR set for the test run does not reach the
    // program.
    options.env = c.env;
    testing::PtySession pty(ORATO_PLAIN_PROGRAM, 25, 80, options);
    ASSERT_TRUE(pty.started());
    const auto deadline = testing::PtySession::Clock::now() + 30s;
    ASSERT_TRUE(pty.PumpUntil([&] { return pty.status().has_value(); }, deadline))
        << testing::PrintableTail(pty.output());
    EXPECT_EQ(pty.output(), c.want) << c.env.back();
    // The exit code has a meaning only after a normal exit, so this is asserted first.
    ASSERT_TRUE(WIFEXITED(*pty.status()));
    EXPECT_EQ(WEXITSTATUS(*pty.status()), 0);
  }
}

}  // namespace
}  // namespace orato::platform
