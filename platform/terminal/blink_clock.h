// The PC's blink: a VGA in text mode shows blinking cells for 16 of its 70 frames a
// second and hides them for the next 16, about 229 ms each way.
#pragma once

#include <chrono>

#include "orato/platform/terminal/terminal_types.h"

namespace orato::platform {

inline constexpr int kBlinkHalfPeriodMs = 229;

using BlinkClock = std::chrono::steady_clock;

BlinkPhase BlinkPhaseAt(BlinkClock::time_point t);

// How long from t until the phase changes, for a poll time-out: at least 1.
int MsToNextBlink(BlinkClock::time_point t);

}  // namespace orato::platform
