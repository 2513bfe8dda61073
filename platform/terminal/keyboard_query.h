// The start-up question whether the terminal speaks the kitty keyboard protocol.
#pragma once

#include <string_view>

#include "platform/terminal/keyboard_input.h"
#include "platform/terminal/terminal_device.h"

namespace orato::platform {

// Sends `query` and reads the answer into `input` until the device attributes reply
// ends it, for at most kQueryTimeoutMs, so that a terminal that never answers costs
// that once. What the user types meanwhile stays input; an answer that comes later is
// still read as one, never as keys. A terminating signal cuts the wait short.
void AskKeyboardQuery(TerminalDevice& tty, KeyboardInput& input, std::string_view query);

}  // namespace orato::platform
