// A program run on a pseudo-terminal of its own, as a user's terminal would run it:
// its output collected, keys typed into it, its state read from the kernel.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace orato::testing {

class PtySession {
 public:
  using Clock = std::chrono::steady_clock;

  PtySession(const char* path, int rows, int cols);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  const std::string& output() const { return output_; }

  // The terminal's settings as the program sees them.
  termios Settings() const;
  termios SettingsBeforeStart() const { return before_; }
  bool InRawMode() const;

  // Waits up to timeout_ms for output or the program's end and takes what came.
  void Pump(int timeout_ms);
  // Pumps until cond holds or the deadline passes; the last value of cond.
  bool PumpUntil(const std::function<bool()>& cond, Clock::time_point deadline);

  // The program sleeps in a key wait that began after the last key typed or resize:
  // it has slept and woken since then, it has read all typed input, it is blocked in
  // poll without a time-out, and everything it wrote has been taken.
  bool IdleAtWait();

  void Type(std::string_view keys);
  void Resize(int rows, int cols);

  // The wait status once the program has ended.
  std::optional<int> status() const { return status_; }

 private:
  void Reap();
  // How often the program has gone to sleep.
  long Sleeps() const;
  void MarkEvent() { sleeps_at_event_ = Sleeps(); }

  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;  // kept open, so that the settings can be read after the end
  termios before_{};
  std::string output_;
  std::optional<int> status_;
  long sleeps_at_event_ = -1;
};

bool SameSettings(const termios& a, const termios& b);

}  // namespace orato::testing
