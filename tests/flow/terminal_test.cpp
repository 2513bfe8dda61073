// The terminal helpers: the width from the window, then COLUMNS, then 80; colour for a
// terminal unless NO_COLOR is set to something.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>

#include "orato/flow/terminal.h"

namespace orato {
namespace {

// Gives each test a pseudo-terminal 132 columns wide and a pipe, so that TerminalColumns and
// ColourWanted can be asked about a descriptor that is a terminal and one that is not. COLUMNS and
// NO_COLOR belong to the whole process, so they are cleared before and after each test.
class TerminalTest : public ::testing::Test {
 protected:
  void SetUp() override {
    winsize size{};
    size.ws_row = 30;
    size.ws_col = 132;
    ASSERT_EQ(openpty(&controller_, &terminal_, nullptr, nullptr, &size), 0);
    ASSERT_EQ(pipe(pipe_), 0);
    unsetenv("COLUMNS");
    unsetenv("NO_COLOR");
  }
  void TearDown() override {
    // Runs even when SetUp fails halfway; a descriptor not opened by then is still -1, which close
    // merely rejects.
    for (const int fd : {controller_, terminal_, pipe_[0], pipe_[1]}) close(fd);
    unsetenv("COLUMNS");
    unsetenv("NO_COLOR");
  }

  int controller_ = -1;
  int terminal_ = -1;
  int pipe_[2] = {-1, -1};
};

TEST_F(TerminalTest, ColumnsComeFromTheWindowThenTheEnvironmentThen80) {
  setenv("COLUMNS", "100", 1);
  EXPECT_EQ(TerminalColumns(terminal_), 132u);
  EXPECT_EQ(TerminalColumns(pipe_[1]), 100u);
  // The whole value must be a positive number: "12abc" gives 80, not 12.
  for (const char* bad : {"", "0", "-5", "12abc", "wide"}) {
    setenv("COLUMNS", bad, 1);
    EXPECT_EQ(TerminalColumns(pipe_[1]), 80u) << "COLUMNS=" << bad;
  }
  unsetenv("COLUMNS");
  EXPECT_EQ(TerminalColumns(pipe_[1]), 80u);
}

TEST_F(TerminalTest, ColourForATerminalUnlessNoColorSaysOtherwise) {
  EXPECT_TRUE(ColourWanted(terminal_));
  EXPECT_FALSE(ColourWanted(pipe_[1]));
  // Set but empty counts as not set.
  setenv("NO_COLOR", "", 1);
  EXPECT_TRUE(ColourWanted(terminal_));
  setenv("NO_COLOR", "1", 1);
  EXPECT_FALSE(ColourWanted(terminal_));
}

}  // namespace
}  // namespace orato
