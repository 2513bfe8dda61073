// A program run on a pseudo-terminal of its own, as a user's terminal would run it:
// its output collected, keys typed into it, its state read from the kernel.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orato::testing {

struct PtyOptions {
  // Exactly this environment ("NAME=value"), and these arguments.
  std::vector<std::string> env;
  std::vector<std::string> args;
  // Run as a shell runs a job: in a process group of its own in the terminal's
  // foreground, under a parent in the same session, so that a stop signal stops it
  // (the kernel does not stop the orphaned group of a session leader).
  bool as_job = false;
};

class PtySession {
 public:
  using Clock = std::chrono::steady_clock;

  PtySession(const char* path, int rows, int cols);
  PtySession(const char* path, int rows, int cols, const PtyOptions& options);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  bool started() const { return pid_ > 0; }
  // The program's process.
  pid_t pid() const { return program_; }
  const std::string& output() const { return output_; }

  // The terminal's settings as the program sees them.
  termios Settings() const;
  termios SettingsBeforeStart() const { return before_; }
  bool InRawMode() const;

  // A terminal emulator to show the output on: it is given every byte that comes, and
  // what it answers is typed back, as a terminal's replies are.
  void ShowOn(std::function<std::string(std::string_view)> terminal) {
    terminal_ = std::move(terminal);
  }

  // Waits up to timeout_ms for output or the program's end and takes what came.
  void Pump(int timeout_ms);
  // Pumps until cond holds or the deadline passes; the last value of cond.
  bool PumpUntil(const std::function<bool()>& cond, Clock::time_point deadline);

  // The program sleeps in a key wait that began after the last key typed or resize:
  // it has slept and woken since then, it has read all typed input, it is blocked in
  // poll for good or until the next blink phase, and everything it wrote has been
  // taken.
  bool IdleAtWait();
  // The time-out of the poll the program is blocked in, -1 for none; nothing when it
  // is not blocked in poll.
  std::optional<long long> PollTimeout() const;
  // The same, once it is blocked in poll: a program that wakes for a blink phase is
  // caught between two. Nothing when the deadline passed first.
  std::optional<long long> PollTimeoutWhenBlocked(Clock::time_point deadline);
  // Stopped by a signal (job control).
  bool Stopped() const;
  // Typed input that nobody has read: after the end, what the shell would get, a part
  // of a line included (the terminal is switched to non-canonical input to see it).
  bool InputLeft() const;
  // The events the program waits for on the first descriptor of the poll it is blocked
  // in (POLLOUT: it waits to write); nothing when it is not blocked in poll.
  std::optional<short> PollEvents() const;
  // Waits, without reading the program's output (a terminal that takes none), until
  // the program has gone to sleep in a poll after the last event, or has ended.
  bool AsleepWithoutReading(Clock::time_point deadline);
  // The same until it has ended; the wait status is then status().
  bool EndedWithoutReading(Clock::time_point deadline);

  void Type(std::string_view keys);
  // Types a great deal at once, taking the output meanwhile, as a paste does.
  void TypeFlood(std::string_view bytes, Clock::time_point deadline);
  void Resize(int rows, int cols);
  // The terminal goes away, as when its window is closed.
  void CloseMaster();

  // The wait status once the program has ended, and the processor time it used.
  std::optional<int> status() const { return status_; }
  const rusage& usage() const { return usage_; }

 private:
  void Reap();
  // Input waits on fd (and what is on its way there has arrived).
  static bool Readable(int fd);
  // How often the program has gone to sleep.
  long Sleeps() const;
  void MarkEvent() { sleeps_at_event_ = Sleeps(); }

  void Start(const char* path, int rows, int cols, const PtyOptions* options);
  void Take(const char* bytes, std::size_t n);

  pid_t pid_ = -1;  // the child: the program, or the shell of its job
  pid_t program_ = -1;
  int master_ = -1;
  int slave_ = -1;  // kept open, so that the settings can be read after the end
  termios before_{};
  std::string output_;
  std::optional<int> status_;
  rusage usage_{};
  std::function<std::string(std::string_view)> terminal_;
  long sleeps_at_event_ = -1;
};

bool SameSettings(const termios& a, const termios& b);

// The last 2000 bytes of a program's output with Esc and control bytes made visible.
std::string PrintableTail(std::string_view output);

}  // namespace orato::testing
