// The user's terminal as file descriptors: which one it is, its settings, its size,
// and writes that go out whole.
#pragma once

#include <sys/types.h>
#include <termios.h>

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

  // The window size; the PC's size when the terminal does not say.
  TerminalSize Size() const;

  // Writes all of data, resuming after partial writes and interruptions. When an
  // interruption came with a request to end (`ending`, asked after each one), a
  // terminal that takes no output for a second counts as failed (ETIMEDOUT), so
  // that a stuck terminal cannot hold the program. Returns 0 or the errno.
  int WriteAll(std::string_view data, bool (*ending)());

  // One read of what is there; the count, 0 at the end of input, -1 with errno.
  ssize_t Read(char* buffer, std::size_t size);

 private:
  int in_fd_ = -1;
  int out_fd_ = -1;
  bool opened_tty_ = false;  // /dev/tty, ours to close
  termios saved_{};
  termios raw_{};
};

}  // namespace orato::platform
