#include "orato/platform/terminal/linux_console_keys.h"

#include <linux/kd.h>
#include <linux/tiocl.h>
#include <sys/ioctl.h>

#include <cstring>

#include "orato/platform/pc_keyboard.h"

namespace orato::platform {
namespace {

// The kernel's bits (KG_SHIFT and the rest).
constexpr std::uint8_t kKgShift = 1 << 0;
constexpr std::uint8_t kKgAltGr = 1 << 1;
constexpr std::uint8_t kKgCtrl = 1 << 2;
constexpr std::uint8_t kKgAlt = 1 << 3;
constexpr std::uint8_t kKgShiftLeft = 1 << 4;
constexpr std::uint8_t kKgShiftRight = 1 << 5;
constexpr std::uint8_t kKgCtrlLeft = 1 << 6;
constexpr std::uint8_t kKgCtrlRight = 1 << 7;
// The lock flags, in the order of the byte's bits 4 to 6.
constexpr std::uint8_t kLockFlags = LED_SCR | LED_NUM | LED_CAP;
constexpr std::uint8_t kLockBits = shift::kScrollLock | shift::kNumLock | shift::kCapsLock;
static_assert(LED_SCR << 4 == shift::kScrollLock && LED_NUM << 4 == shift::kNumLock &&
              LED_CAP << 4 == shift::kCapsLock);

class LinuxConsole final : public ConsoleKeyboard {
 public:
  explicit LinuxConsole(int fd) : fd_(fd) {}

  std::optional<std::uint8_t> ShiftKeys() override {
    char arg = TIOCL_GETSHIFTSTATE;
    if (ioctl(fd_, TIOCLINUX, &arg) != 0) return std::nullopt;
    return static_cast<std::uint8_t>(arg);
  }
  std::optional<std::uint8_t> LockFlags() override {
    char flags = 0;
    if (ioctl(fd_, KDGKBLED, &flags) != 0) return std::nullopt;
    return static_cast<std::uint8_t>(flags);
  }
  bool SetLockFlags(std::uint8_t flags) override {
    return ioctl(fd_, KDSKBLED, static_cast<unsigned long>(flags)) == 0;
  }

 private:
  int fd_;
};

}  // namespace

std::unique_ptr<ConsoleKeyboard> OpenLinuxConsoleKeyboard(int fd, const char* term) {
  if (term == nullptr || std::strcmp(term, "linux") != 0) return nullptr;
  auto console = std::make_unique<LinuxConsole>(fd);
  if (!console->ShiftKeys() || !console->LockFlags()) return nullptr;
  return console;
}

std::optional<std::uint8_t> LinuxConsoleKeys::Read(std::uint8_t state) {
  const std::optional<std::uint8_t> keys = console_->ShiftKeys();
  const std::optional<std::uint8_t> flags = console_->LockFlags();
  if (!keys || !flags) return std::nullopt;
  const std::uint8_t k = *keys;
  std::uint8_t bits = 0;
  // Plain keymaps tell only that a Shift is down, not which: that counts as the left.
  if ((k & kKgShiftRight) != 0) bits |= shift::kRightShift;
  if ((k & kKgShiftLeft) != 0 || ((k & kKgShift) != 0 && (k & kKgShiftRight) == 0)) {
    bits |= shift::kLeftShift;
  }
  if ((k & (kKgCtrl | kKgCtrlLeft | kKgCtrlRight)) != 0) bits |= shift::kCtrl;
  if ((k & (kKgAlt | kKgAltGr)) != 0) bits |= shift::kAlt;  // AltGr is the right Alt
  const auto console_locks = static_cast<std::uint8_t>((*flags & kLockFlags) << 4);
  // A lock that changed on the console since the last look was pressed: its bit flips,
  // as the BIOS flips it. One the console kept while the byte was written back (Scroll
  // Lock, or a lock the console would not take back) changes nothing.
  const auto locks = static_cast<std::uint8_t>(
      locks_ ? (state & kLockBits) ^ (console_locks ^ *locks_) : console_locks);
  locks_ = console_locks;
  return static_cast<std::uint8_t>((state & shift::kInsert) | bits | locks);
}

void LinuxConsoleKeys::PutLocks(std::uint8_t state) {
  // Scroll Lock is the console's Hold key: its light shows output held, which only
  // another press lets go, so it is left to the console.
  constexpr std::uint8_t kPutBack = shift::kNumLock | shift::kCapsLock;
  const auto wanted = static_cast<std::uint8_t>(state & kPutBack);
  if (!locks_ || (*locks_ & kPutBack) == wanted) return;
  const std::optional<std::uint8_t> flags = console_->LockFlags();
  if (!flags) return;
  const auto next = static_cast<std::uint8_t>((*flags & ~(LED_NUM | LED_CAP)) | (wanted >> 4));
  if (console_->SetLockFlags(next)) {
    locks_ = static_cast<std::uint8_t>((*locks_ & shift::kScrollLock) | wanted);
  }
}

}  // namespace orato::platform
