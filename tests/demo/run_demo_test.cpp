#include "demo/run_demo.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/console_state.h"
#include "tests/console/console_fixture.h"

namespace orato::testing {
namespace {

class RunDemoTest : public ConsoleTest {
 protected:
  // Answers every wait with a key, keeping the screen as it stood at each one.
  void AnswerWaits() {
    host_.OnWait([this](platform::Machine& m, const char*) {
      waits_.push_back(m.screen);
      m.keyboard.Press({' ', 0x39});
      return true;
    });
  }
  std::vector<platform::PcScreen> waits_;
};

TEST_F(RunDemoTest, OpensPromptsAndClosesInYellowWithTheCursorHidden) {
  AnswerWaits();
  InitConsole();
  RunDemo();

  ASSERT_FALSE(waits_.empty());
  const platform::PcScreen& at_last_wait = waits_.back();
  EXPECT_TRUE(at_last_wait.CursorHidden());
  const int prompt_row = at_last_wait.CursorRow();
  std::string prompt;
  for (int c = 27; c < 27 + 27; ++c) prompt += static_cast<char>(at_last_wait.At(prompt_row, c).ch);
  EXPECT_EQ(prompt, "Press any key to exit demo.");
  EXPECT_EQ(at_last_wait.At(prompt_row, 27).attr, 0x0C);

  EXPECT_EQ(RowText(1, 1, 33), "Orato demonstration begins here: ");
  EXPECT_EQ(screen().At(1, 1).attr, 0x0E);
  EXPECT_EQ(RowText(2), std::string(80, ' '));
  // Two line ends after the prompt's row, then the closing lines.
  EXPECT_EQ(RowText(prompt_row + 1), std::string(80, ' '));
  EXPECT_EQ(RowText(prompt_row + 2, 1, 28), "This ends the demonstration.");
  EXPECT_EQ(RowText(prompt_row + 3, 1, 49), "The normal text attribute has not been disturbed.");
  EXPECT_EQ(screen().At(prompt_row + 3, 1).attr, 0x0E);
  EXPECT_EQ(CursorRow(), prompt_row + 4);
  EXPECT_EQ(CursorCol(), 1);
  EXPECT_TRUE(screen().CursorHidden());
}

}  // namespace
}  // namespace orato::testing
