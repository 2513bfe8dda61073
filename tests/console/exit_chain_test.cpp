#include "orato/platform/exit_chain.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "orato/console/console_state.h"
#include "tests/console/console_fixture.h"

namespace orato::testing {
namespace {

std::string ran;

// Installed before RestoreConsole, so it must run after it and see its work done.
void EarlierHandler() {
  ran += "earlier(cursor=" + std::to_string(GetCursorShape()) +
         ",attr=" + std::to_string(CurrentAttr) + ")";
}

class ExitChainTest : public ConsoleTest {};

TEST_F(ExitChainTest, AHandlerInstalledBeforeRestoreConsoleRunsAfterIt) {
  ran.clear();
  platform::SetExitChainHead(&EarlierHandler);
  InitConsole();
  HideCursor();
  CurrentAttr = 0x4F;
  platform::RunExitChain();
  EXPECT_EQ(ran, "earlier(cursor=1543,attr=7)");  // 0x0607, the start-up attribute
  EXPECT_EQ(platform::ExitChainHead(), nullptr);
  EXPECT_TRUE(host_.BreakFlag());
}

// In a child process: the chain's effects are reported on stderr, then the exit code.
void ReportAndExit() {
  std::fprintf(stderr, "restored cursor=%04x break=%d attr=%02x\n", GetCursorShape(),
               platform::TheHost().BreakFlag() ? 1 : 0, CurrentAttr);
}

TEST_F(ExitChainTest, ARunTimeErrorStillRestoresAndReportsItsPlace) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        platform::SetExitChainHead(&ReportAndExit);
        InitConsole();
        HideCursor();
        platform::RuntimeError(platform::kWriteFault, "EndLine");
      },
      ::testing::ExitedWithCode(101),
      "restored cursor=0607 break=1 attr=07\nRuntime error 101 at EndLine\\.");
}

TEST_F(ExitChainTest, HaltRunsTheChainThenTheHostShutdown) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        platform::SetExitChainHead(&ReportAndExit);
        InitConsole();
        platform::Halt(0);
      },
      ::testing::ExitedWithCode(0), "restored cursor=0607 break=1");
  // A final frame that cannot be written is a failure, not a success.
  EXPECT_EXIT(
      {
        host_.FailShutdown();
        platform::Halt(0);
      },
      ::testing::ExitedWithCode(101), "Runtime error 101 at exit\\.");
  // An end that had its own status (a signal's, the hang-up's) keeps it.
  EXPECT_EXIT(
      {
        host_.FailShutdown();
        platform::Halt(128 + 15);
      },
      ::testing::ExitedWithCode(143), "^$");
}

TEST_F(ExitChainTest, AWaitThatCanNeverEndIsARunTimeErrorNotAHang) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(WaitForKey(), ::testing::ExitedWithCode(platform::ScriptedHost::kNoInput),
              "Runtime error 199 at WaitForKey\\.");
}

}  // namespace
}  // namespace orato::testing
