// The demonstration on the in-memory PC with a monochrome adapter, as the terminal host
// reports one when there are no colours: the screen at each of its nine waits, then
// after the closing lines.
#pragma once

#include <vector>

#include "tests/demo/golden_screen.h"

namespace orato::testing {

// Run in a child process: the demonstration keeps state and runs once per process.
// Empty when the run failed.
std::vector<golden::Screen> MonochromeDemoScreens();

}  // namespace orato::testing
