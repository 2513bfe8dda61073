// The Linux virtual console keeps which of Shift, Ctrl and Alt are held and which
// locks are on, but sends no input for them: a key wait polls them, and puts Caps Lock
// and Num Lock back as the program asks. The console keyboard's mode is never touched.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace orato::platform {

// The console's keyboard state, behind an interface so that tests can play it.
class ConsoleKeyboard {
 public:
  virtual ~ConsoleKeyboard() = default;
  // The kernel's shift state (TIOCLINUX, subcode 6): bit 0 Shift, 1 AltGr, 2 Ctrl,
  // 3 Alt, 4 left Shift, 5 right Shift, 6 left Ctrl, 7 right Ctrl.
  virtual std::optional<std::uint8_t> ShiftKeys() = 0;
  // The lock flags (KDGKBLED): bit 0 Scroll Lock, 1 Num Lock, 2 Caps Lock; bits 4 to 6
  // the defaults that a reset of the console brings back.
  virtual std::optional<std::uint8_t> LockFlags() = 0;
  // KDSKBLED, the same layout.
  virtual bool SetLockFlags(std::uint8_t flags) = 0;
};

// The console behind fd, when `term` is "linux" and the console's ioctls answer there;
// none elsewhere (they fail off a virtual console).
std::unique_ptr<ConsoleKeyboard> OpenLinuxConsoleKeyboard(int fd, const char* term);

// The console's state as bits of the shift-state byte.
class LinuxConsoleKeys {
 public:
  explicit LinuxConsoleKeys(std::unique_ptr<ConsoleKeyboard> console)
      : console_(std::move(console)) {}

  // `state` with Shift, Ctrl and Alt as the console has them now, and the lock bits
  // flipped for the locks pressed since the last look (at the first look, the locks
  // as they are); Insert is kept. None when the console did not answer.
  std::optional<std::uint8_t> Read(std::uint8_t state);

  // Caps Lock and Num Lock on the console become those of `state` when they differ
  // from what the console last had: the program wrote the byte back since.
  void PutLocks(std::uint8_t state);

 private:
  std::unique_ptr<ConsoleKeyboard> console_;
  std::optional<std::uint8_t> locks_;  // the console's locks at the last look, as byte bits
};

}  // namespace orato::platform
