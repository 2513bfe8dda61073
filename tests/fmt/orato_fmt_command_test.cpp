// orato-fmt from the outside: options, exit codes, files, colour and odd input.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "tests/fmt/run_command.h"

namespace orato::testing {
namespace {

CommandResult Fmt(std::vector<std::string> args, const std::string& input = "",
                  const std::vector<std::string>& env = {}) {
  args.insert(args.begin(), ORATO_FMT_PATH);
  return RunCommand(args, input, env);
}

// One line, naming the program and the problem.
void ExpectOneLineError(const CommandResult& r, const std::string& names) {
  EXPECT_EQ(r.exit_code, 2);
  EXPECT_EQ(r.out, "");
  ASSERT_FALSE(r.err.empty());
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  EXPECT_EQ(r.err.rfind("orato-fmt: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(names), std::string::npos) << r.err;
}

TEST(OratoFmtCommand, WrongCommandLinesEndWithCodeTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string names;
  };
  const std::vector<Case> cases = {
      {{"-x"}, "'-x'"},
      {{"--frobnicate"}, "'--frobnicate'"},
      {{"-w", "0"}, "width 0"},
      {{"--width=101"}, "width 101"},
      {{"-w"}, "-w needs a value"},
      {{"-w", "7x"}, "'7x'"},
      {{"-i", "255"}, "indent 255"},
      {{"--indent=-1"}, "'-1'"},
      {{"--color=sometimes"}, "'sometimes'"},
      {{"--justify=yes"}, "--justify"},
      {{"/nonexistent/file"}, "'/nonexistent/file'"},
      {{"/"}, "'/'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0]);
    ExpectOneLineError(Fmt(c.args, "text\n"), c.names);
  }
}

TEST(OratoFmtCommand, AnUnreadableFileStopsItBeforeAnyOutput) {
  const CommandResult r = Fmt({"-", "/nonexistent"}, "some text\n");
  ExpectOneLineError(r, "/nonexistent");
}

TEST(OratoFmtCommand, AFailedWriteEndsWithCodeOne) {
  const CommandResult r =
      RunCommand({ORATO_FMT_PATH}, std::string(100000, 'a') + "\n", {}, "/dev/full");
  EXPECT_EQ(r.exit_code, 1);
  EXPECT_NE(r.err.find("orato-fmt: "), std::string::npos) << r.err;
}

TEST(OratoFmtCommand, HelpAndVersion) {
  const CommandResult help = Fmt({"--help"});
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_NE(help.out.find("--paragraph-indent"), std::string::npos);
  EXPECT_EQ(Fmt({"-h"}).out, help.out);
  const CommandResult version = Fmt({"--version"});
  EXPECT_EQ(version.exit_code, 0);
  EXPECT_EQ(version.out.rfind("orato-fmt ", 0), 0u);
}

TEST(OratoFmtCommand, ReadsStandardInputAndFilesInOrder) {
  char path[] = "/tmp/orato-fmt-test-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string file_text = "from the file\n";
  ASSERT_EQ(write(fd, file_text.data(), file_text.size()), static_cast<ssize_t>(file_text.size()));
  close(fd);
  const CommandResult r = Fmt({"--no-justify", path, "-", path}, "from stdin");
  unlink(path);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out, "from the file\n\nfrom stdin\n\nfrom the file\n");
}

TEST(OratoFmtCommand, OptionsShapeTheLines) {
  const std::string text =
      "Paragraphs are separated by blank lines; their words are joined again.\n"
      "\n"
      "@NEW stays as it is.\n";
  EXPECT_EQ(Fmt({"-w", "30", "-i", "2", "-j"}, text).out,
            "  Paragraphs   are  separated by\n"
            "  blank lines;  their  words are\n"
            "  joined again.\n"
            "\n"
            "  @NEW stays as it is.\n");
  EXPECT_EQ(Fmt({"-pw30", "--no-justify"}, text).out,
            "     Paragraphs are separated\n"
            "by blank lines;  their words\n"
            "are joined again.\n"
            "\n"
            "     @NEW stays as it is.\n");
}

TEST(OratoFmtCommand, ColourComesOutOnlyWhenAsked) {
  const std::string text = "plain \x1b[1;31mbright red\x1b[0m plain\n";
  // A change of foreground waits for the next word, so the blank before it is still red.
  const std::string coloured = "plain \x1b[0;91mbright red \x1b[0mplain\n";
  EXPECT_EQ(Fmt({"--color=always"}, text).out, coloured);
  EXPECT_EQ(Fmt({"--color=never"}, text).out, "plain bright red plain\n");
  // Not a terminal: auto gives none, whatever NO_COLOR says.
  EXPECT_EQ(Fmt({"--color=auto"}, text, {"NO_COLOR"}).out, "plain bright red plain\n");
  EXPECT_EQ(Fmt({"--color=always"}, text, {"NO_COLOR=1"}).out, coloured);
}

// Output of orato-fmt --color=auto on a pseudo-terminal.
std::string OnATerminal(const char* no_colour) {
  int master = -1;
  const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
  if (pid == 0) {
    if (no_colour) {
      setenv("NO_COLOR", no_colour, 1);
    } else {
      unsetenv("NO_COLOR");
    }
    // The input comes from a pipe, since the terminal's would wait for a line end.
    int in[2];
    if (pipe(in) != 0) _exit(127);
    const char text[] = "\x1b[32mgreen\x1b[0m\n";
    if (write(in[1], text, sizeof text - 1) < 0) _exit(127);
    close(in[1]);
    dup2(in[0], STDIN_FILENO);
    execl(ORATO_FMT_PATH, ORATO_FMT_PATH, "--color=auto", static_cast<char*>(nullptr));
    _exit(127);
  }
  std::string out;
  char buf[256];
  for (ssize_t n; (n = read(master, buf, sizeof buf)) > 0;) out.append(buf, n);
  close(master);
  waitpid(pid, nullptr, 0);
  return out;
}

TEST(OratoFmtCommand, AutoColoursATerminalUnlessNoColorIsSet) {
  EXPECT_NE(OnATerminal(nullptr).find("\x1b[0;32mgreen"), std::string::npos);
  EXPECT_NE(OnATerminal("").find("\x1b[0;32mgreen"), std::string::npos);
  EXPECT_EQ(OnATerminal("1").find('\x1b'), std::string::npos);
}

TEST(OratoFmtCommand, LongWordsAndBinaryInputComeThroughWhole) {
  std::string binary(1 << 20, '\0');
  std::mt19937 rng(1);
  for (char& c : binary) c = static_cast<char>(rng());
  const CommandResult r = Fmt({"-w", "100", "--color=always"}, binary);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.out.find('\0'), std::string::npos);

  const std::string word(1000, 'w');
  const CommandResult long_word = Fmt({"-w", "70"}, "a " + word + " b\n");
  std::string expected = "a\n";
  for (int i = 0; i < 14; ++i) expected += std::string(70, 'w') + "\n";
  expected += std::string(20, 'w') + " b\n";
  EXPECT_EQ(long_word.out, expected);
}

}  // namespace
}  // namespace orato::testing
