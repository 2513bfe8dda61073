// The program's start-up order and its one run of the demonstration, on whichever host
// is installed: what the entry runs, and what the tests run.
#pragma once

namespace orato {

// The screen and keyboard services, InitConsole, the formatter library, then RunDemo.
// Each service relies on those started before it.
void StartAndRunDemo();

}  // namespace orato
