// The user's terminal as file descriptors: which one it is, its settings, its size,
// and writes that go out whole.
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "orato/platform/terminal/terminal_types.h"

namespace orato::platform {

class TerminalDevice {
 public:
  TerminalDevice() = default;
  TerminalDevice(const TerminalDevice&) = delete;
  TerminalDevice& operator=(const TerminalDevice&) = delete;
  ~TerminalDevice();

  // Standard input and output when both are terminals, else /dev/tty. On failure,
  // why, in a few words.
  bool Open(std::string& error);

  // Saves the settings and switches input to raw: no echo, no line editing, no flow
  // control, no translation. The signal keys stay as they were found.
  bool EnterRaw(std::string& error);
  // The raw settings again, after the terminal was given back for a stop.
  bool ReenterRaw();
  // Whether Ctrl-C interrupted the program when it started.
  bool SignalKeysAtStart() const { return (saved_.c_lflag & ISIG) != 0; }
  // Whether Ctrl-C, Ctrl-\ and Ctrl-Z send signals.
  bool SetSignalKeys(bool on);
  // The settings exactly as found, once written output has drained (at once when
  // `drain` is false, for a terminal that takes no more output).
  bool Restore(bool drain);

  const termios& saved() const { return saved_; }
  int input_fd() const { return in_fd_; }
  int output_fd() const { return out_fd_; }
  // Where writes go: the output, non-blocking where it could be opened so.
  int write_fd() const { return write_fd_; }

  // The window size; the PC's size when the terminal does not say.
  TerminalSize Size() const;

  // Writes all of data. The writes never block: while the terminal takes no more, it
  // sleeps until it does or `wake_fd` (see WakeOn) becomes readable, and asks `ending`.
  // Once a request to end has come, a terminal that does not take this and every later
  // write within a second of it counts as failed (ETIMEDOUT), so that a stuck terminal
  // cannot hold the program. Returns 0 or the errno (EIO: the terminal is gone).
  int WriteAll(std::string_view data, bool (*ending)());
  // What wakes a write that waits for room: the signal pipe.
  void WakeOn(int wake_fd) { wake_fd_ = wake_fd; }

  // One read of what is there; the count, 0 at the end of input, -1 with errno.
  ssize_t Read(char* buffer, std::size_t size);

 private:
  int in_fd_ = -1;
  int out_fd_ = -1;
  // The output opened again, non-blocking: a file description of our own, so that the
  // shell's stays as it is. out_fd_ itself where that cannot be done.
  int write_fd_ = -1;
  int wake_fd_ = -1;
  // When writes give up, once the end has been asked for.
  std::optional<std::chrono::steady_clock::time_point> give_up_;
  bool opened_tty_ = false;  // /dev/tty, ours to close
  termios saved_{};
  termios raw_{};
};

}  // namespace orato::platform
