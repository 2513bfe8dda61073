// The start-up question's blocking half: sent, then the answers read as they come, with a
// bound on the wait. What they mean is QueryReplies' business.
#pragma once

#include <string_view>

#include "orato/platform/terminal/startup_query.h"
#include "orato/platform/terminal/terminal_device.h"

namespace orato::platform {

// Beyond it the terminal is taken not to answer, and the program goes on without; an
// answer that comes later is still taken as one.
inline constexpr int kStartupQueryTimeoutMs = 500;

// Sends `query` and reads into `replies` until the terminal has answered or
// kStartupQueryTimeoutMs has passed; a terminating signal cuts the wait short.
void AskTerminal(TerminalDevice& tty, std::string_view query, QueryReplies& replies);

}  // namespace orato::platform
