// The terminal host's DOS clock.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "orato/platform/machine.h"
#include "orato/platform/terminal/terminal_host.h"

namespace orato::platform {
namespace {

// Milliseconds since local midnight, to the millisecond.
long long LocalMsNow() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  return ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 1000 +
         now.tv_nsec / 1'000'000;
}

TEST(TerminalHostClockTest, TimeOfDayIsLocalTimeSinceMidnightInHundredths) {
  // Zones of whole and half hours: a clock on universal time, or one that drops the
  // minutes of the offset, is hours or half an hour off.
  for (const char* zone : {"UTC0", "IST-5:30", "NST3:30"}) {
    SCOPED_TRACE(zone);
    setenv("TZ", zone, 1);
    tzset();
    Machine pc;
    const TerminalHost host(pc);
    const long long before = LocalMsNow();
    const std::uint32_t got = host.TimeOfDayMs();
    const long long after = LocalMsNow();
    EXPECT_LT(got, 24u * 60 * 60 * 1000);
    EXPECT_EQ(got % 10, 0u);
    if (after < before) continue;  // midnight passed in between
    EXPECT_GE(static_cast<long long>(got), before - before % 10);
    EXPECT_LE(static_cast<long long>(got), after);
  }
  unsetenv("TZ");
  tzset();
}

}  // namespace
}  // namespace orato::platform
