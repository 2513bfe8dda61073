#include "orato/platform/terminal/blink_clock.h"

namespace orato::platform {
namespace {

long long MsOf(BlinkClock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

}  // namespace

BlinkPhase BlinkPhaseAt(BlinkClock::time_point t) {
  return (MsOf(t) / kBlinkHalfPeriodMs) % 2 == 0 ? BlinkPhase::kVisible : BlinkPhase::kHidden;
}

int MsToNextBlink(BlinkClock::time_point t) {
  // The clock's milliseconds are cut, so waking after this many is past the change.
  return static_cast<int>(kBlinkHalfPeriodMs - MsOf(t) % kBlinkHalfPeriodMs);
}

}  // namespace orato::platform
