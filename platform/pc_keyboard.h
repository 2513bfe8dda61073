// The BIOS keyboard: its type-ahead buffer of character and scan code pairs, and the
// shift-state byte kept at 0040:0017.
#pragma once

#include <array>
#include <cstdint>

namespace orato::platform {

struct KeyCode {
  std::uint8_t ch = 0;    // 0 for an extended key
  std::uint8_t scan = 0;  // the PC scan code
  friend bool operator==(const KeyCode&, const KeyCode&) = default;
};

// Bits of the shift-state byte.
namespace shift {
inline constexpr std::uint8_t kRightShift = 0x01;
inline constexpr std::uint8_t kLeftShift = 0x02;
inline constexpr std::uint8_t kCtrl = 0x04;
inline constexpr std::uint8_t kAlt = 0x08;
inline constexpr std::uint8_t kScrollLock = 0x10;
inline constexpr std::uint8_t kNumLock = 0x20;
inline constexpr std::uint8_t kCapsLock = 0x40;
inline constexpr std::uint8_t kInsert = 0x80;
}  // namespace shift

// Scan codes of the keys that the host can produce as extended keys.
namespace scan {
inline constexpr std::uint8_t kF1 = 0x3B;  // F1..F10 are 0x3B..0x44
inline constexpr std::uint8_t kF11 = 0x85;
inline constexpr std::uint8_t kF12 = 0x86;
inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kPageUp = 0x49;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kPageDown = 0x51;
inline constexpr std::uint8_t kInsert = 0x52;
inline constexpr std::uint8_t kDelete = 0x53;
}  // namespace scan

class PcKeyboard {
 public:
  // The BIOS ring holds 16 slots, one always free: at most 15 keys wait.
  static constexpr int kCapacity = 15;

  bool Waiting() const { return count_ > 0; }
  int Count() const { return count_; }

  // A key as the keyboard interrupt stores it; dropped when the buffer is full.
  // Insert toggles its shift-state bit, as the BIOS does, whether or not it is stored.
  void Press(KeyCode key);
  KeyCode Pop();
  void Clear() { head_ = count_ = 0; }

  std::uint8_t ShiftState() const { return shift_state_; }
  void SetShiftState(std::uint8_t s) { shift_state_ = s; }

 private:
  std::array<KeyCode, kCapacity> ring_{};
  int head_ = 0;
  int count_ = 0;
  std::uint8_t shift_state_ = 0;
};

}  // namespace orato::platform
