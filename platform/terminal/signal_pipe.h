// The signals the host answers from normal context: SIGTERM, SIGHUP, SIGQUIT, SIGINT
// and every other catchable signal whose default ends the process without a fault
// (SIGUSR1, SIGALRM, SIGPIPE, the real-time ones, ...) end the program; SIGWINCH
// redraws, SIGTSTP stops it once the terminal is given back, SIGCONT takes the
// terminal again. Their handler only writes the signal's
// number into a pipe that the key wait sleeps on. Installed without SA_RESTART, so
// that a blocked write or wait returns and looks at the pipe.
#pragma once

#include <string>

namespace orato::platform {

class SignalPipe {
 public:
  static bool Install(std::string& error);

  // Readable when a signal has come.
  static int fd();

  // Moves what the pipe holds into the pending state.
  static void Collect();

  // The first terminating signal that came, or 0. It stays pending.
  static int Termination();
  // Collects, then whether a terminating signal came: the `ending` test of a write.
  static bool EndRequested() {
    Collect();
    return Termination() != 0;
  }

  // Whether the window size changed since the last call.
  static bool TakeResize();
  // Whether a stop was asked for, or the program was continued, since the last call.
  static bool TakeStop();
  static bool TakeContinue();

  // Stops the program as SIGTSTP would have; returns once it is continued.
  static void StopNow();
};

}  // namespace orato::platform
