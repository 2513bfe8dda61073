// What the PC's keyboard BIOS stores for a key: the character and the scan code of
// the US layout, and the extended codes of the cursor and function keys with and
// without Shift, Ctrl and Alt.
#pragma once

#include <cstdint>
#include <optional>

#include "orato/platform/pc_keyboard.h"
#include "orato/platform/terminal/csi_sequence.h"

namespace orato::platform {

enum class NamedKey : std::uint8_t {
  kUp,
  kDown,
  kLeft,
  kRight,
  kHome,
  kEnd,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kCentre,  // keypad 5 without Num Lock
  kBackTab,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
};

// The scan code of the key that types this ASCII byte (0x20-0x7E) or this control
// byte (as Ctrl with a letter or with [ \ ] ^ _ gives it); 0 for the rest.
std::uint8_t ScanCodeOf(std::uint8_t ascii);

// A typed byte from the terminal as the PC key it stands for: Enter, Tab, Backspace
// (0x08 and 0x7F), Esc, Ctrl-letters as their control bytes, Ctrl-@ as the extended
// key 3, printable ASCII with its scan code.
KeyCode KeyOfByte(std::uint8_t byte);

// A byte typed with Alt (the terminal sends Esc before it); none where the PC has no
// Alt form of that key.
std::optional<KeyCode> AltKeyOfByte(std::uint8_t byte);

// A cursor or function key with modifiers (mod:: bits); Alt wins over Ctrl, Ctrl over Shift, as
// in the BIOS.
KeyCode ExtendedKey(NamedKey key, int modifiers);

}  // namespace orato::platform
