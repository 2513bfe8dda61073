/*
 * Sends the start-up query, then alternates poll and read, handing what arrives to QueryReplies
 * until it reports an answer. One deadline, fixed after the send, bounds the whole wait however
 * many reads it takes. Each early return leaves in replies whatever was fed so far.
 */
#include "orato/platform/terminal/ask_terminal.h"

#include <poll.h>

#include <cerrno>
#include <chrono>

#include "orato/platform/terminal/signal_pipe.h"

namespace orato::platform {

void AskTerminal(TerminalDevice& tty, std::string_view query, QueryReplies& replies) {
  using Clock = std::chrono::steady_clock;
  if (tty.WriteAll(query, SignalPipe::EndRequested) != 0) return;
  const auto deadline = Clock::now() + std::chrono::milliseconds(kStartupQueryTimeoutMs);
  while (!replies.answered()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Milliseconds are cut, so the last fraction of one ends the wait too. A negative time-out
    // would make poll block for ever.
    if (left <= 0) return;
    pollfd fds[2] = {{tty.input_fd(), POLLIN, 0}, {SignalPipe::fd(), POLLIN, 0}};
    const int ready = poll(fds, 2, static_cast<int>(left));
    if (ready < 0 && errno != EINTR) return;
    // An interrupted or timed-out poll goes round again to work out the time left.
    if (ready <= 0) continue;
    if (fds[1].revents != 0 && SignalPipe::EndRequested()) return;  // the key wait ends the program
    if (fds[0].revents == 0) continue;
    char buffer[512];
    const ssize_t n = tty.Read(buffer, sizeof buffer);
    if (n > 0) {
      replies.Feed({buffer, static_cast<std::size_t>(n)});
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
      return;  // hung up: the key wait finds that out again
    }
  }
}

}  // namespace orato::platform
