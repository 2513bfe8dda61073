// What presents the in-memory PC to the world and feeds it keys: the user's terminal,
// standard output line by line for a program that only writes, or, in tests, a script.
#pragma once

#include <cstdint>

namespace orato::platform {

class PcScreen;

class Host {
 public:
  virtual ~Host() = default;

  // Draws the screen, then sleeps until input, a resize or a signal may have changed
  // the keyboard. Returns after at most one batch of input has been fed in; callers
  // re-check what they wait for. `place` names the caller for a run-time error.
  virtual void AwaitInput(const char* place) = 0;

  // Output at the cursor is done with `row` and moves on (a line end, or a wrap past the
  // last column), before any scroll. Hosts that draw the whole screen at each wait have
  // nothing to do; a host that shows lines as they come writes the row out.
  virtual void RowFinished(const PcScreen& /*screen*/, int /*row*/) {}

  // DOS Ctrl-Break checking.
  virtual bool BreakFlag() const = 0;
  virtual void SetBreakFlag(bool on) = 0;

  // The DOS clock: milliseconds since midnight, to the hundredth of a second.
  virtual std::uint32_t TimeOfDayMs() const = 0;

  // The run-time's last step: draws the final frame and gives the terminal back as it
  // was found. Returns false when that final write failed.
  virtual bool Shutdown() = 0;
};

}  // namespace orato::platform
