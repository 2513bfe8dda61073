// The screens that the real program, on a terminal, is held to: the demonstration on the
// in-memory PC as this build runs it, and the golden files.
#pragma once

#include <string>
#include <vector>

#include "orato/platform/pc_screen.h"
#include "tests/demo/golden_screen.h"

namespace orato::testing {

// The screen at each of the nine waits, then after the closing lines, on a PC with this
// adapter (a monochrome one, as the terminal host reports when there are no colours).
// Run in a child process: the demonstration keeps state and runs once per process.
// Empty when the run failed.
std::vector<golden::Screen> DemoScreens(platform::Adapter adapter);

// The ten golden screens of `dir` (page-1 to page-9, then end) as this build shows them:
// the files' own, but for the two that name the tools, which come from this build's run
// once it agrees with the file beside the tools. Adds a test failure for a file that
// cannot be read or does not agree.
std::vector<golden::Screen> GoldenScreens(const std::string& dir);

}  // namespace orato::testing
