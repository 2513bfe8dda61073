// A program run on a pseudo-terminal whose other side is a terminal emulator: what it
// shows is read from libvterm, and libvterm's replies go back to the program.
#pragma once

#include <string>
#include <vector>

#include "tests/demo/golden_screen.h"
#include "tests/support/pty_session.h"
#include "tests/support/screen_match.h"
#include "tests/support/vterm_screen.h"

namespace orato::testing {

// The environment of a run: TERM=xterm-256color and a UTF-8 locale, the sanitizers'
// settings of the tests' own, then `changes` ("NAME=value" sets, "NAME" unsets).
std::vector<std::string> RunEnvironment(const std::vector<std::string>& changes = {});

// The sanitizers' settings with their own crash handlers off, so that a crash takes
// the action the program found: "ASAN_OPTIONS=...".
std::string WithoutSanitizerCrashHandlers();

class EmulatedRun {
 public:
  using Clock = PtySession::Clock;

  EmulatedRun(const char* path, int rows, int cols, const std::vector<std::string>& changes = {},
              const std::vector<std::string>& args = {}, bool as_job = false);

  VtermScreen& vt() { return vt_; }
  PtySession& pty() { return pty_; }

  // Pumps until the program sleeps at a key wait with the emulator showing `want`
  // (its differences otherwise, in `why`).
  bool AtWaitShowing(const golden::Screen& want, Look look, Clock::time_point deadline,
                     std::string& why);
  // Pumps until the program has ended.
  bool Ended(Clock::time_point deadline);
  void Resize(int rows, int cols);

  // The end of the output, readable in a failure message.
  std::string Tail() const;

 private:
  VtermScreen vt_;  // before the session, whose output it is given
  PtySession pty_;
};

}  // namespace orato::testing
