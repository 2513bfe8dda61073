// The real program on a pseudo-terminal: a key at each of its nine waits, one more
// typed straight after the last, and it ends with exit code 0.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <chrono>

#include "tests/support/pty_session.h"

namespace orato::testing {
namespace {

using namespace std::chrono_literals;

TEST(DemoInPty, EndsWithExitCodeZeroAfterTenKeys) {
  PtySession s(ORATO_DEMO_PATH, 25, 80);
  ASSERT_TRUE(s.started());
  const auto deadline = PtySession::Clock::now() + 60s;  // sanitizer builds are slow

  for (int key = 1; key <= 9; ++key) {
    ASSERT_TRUE(
        s.PumpUntil([&] { return s.status() || (s.InRawMode() && s.IdleAtWait()); }, deadline))
        << "no wait for key " << key;
    ASSERT_FALSE(s.status()) << "ended before key " << key;
    s.Type(" ");
  }
  // Nothing waits for the tenth key: the program ends all the same.
  s.Type(" ");
  ASSERT_TRUE(s.PumpUntil([&] { return s.status().has_value(); }, deadline))
      << "still running after ten keys";
  ASSERT_TRUE(WIFEXITED(*s.status()));
  EXPECT_EQ(WEXITSTATUS(*s.status()), 0);
}

}  // namespace
}  // namespace orato::testing
