// The kitty keyboard protocol: how a terminal is asked whether it speaks it, the flags
// a key wait pushes, and its key events read as PC keys and shift-state changes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "orato/platform/pc_keyboard.h"
#include "orato/platform/terminal/key_decoder.h"
#include "orato/platform/terminal/shift_change.h"

namespace orato::platform {

// The terminal is asked with esc::kKittyQuery before the primary device attributes
// query, which every terminal answers: a flags reply before the attributes reply means
// the protocol is spoken. A key wait pushes esc::kKittyPush and pops with esc::kKittyPop.
class KittyKeyboard final : public CsiInterpreter {
 public:
  // Replies to the query; key events in CSI u form; the press and repeat events of the
  // functional keys in their CSI forms are left to the decoder, their releases taken.
  bool TakeCsi(const CsiSequence& sequence, std::vector<KeyCode>& keys) override;

  // A flags reply came: the terminal speaks the protocol.
  bool Spoken() const { return flags_reply_; }

  // Our flags are pushed: the terminal reports every key with all its modifiers and
  // locks, so that an ordinary key's report can correct the state.
  void SetReporting(bool on);

  // Keys reported pressed since the reports went on and not yet released.
  bool KeysHeld() const { return !held_.empty(); }
  // Shift, Ctrl or Alt is down: the start of a chord whose other keys may follow.
  bool ModifierHeld() const { return HeldBits() != 0; }

  // The shift-state changes since the last call, in order.
  std::vector<PlacedShiftChange> TakeShiftChanges();

 private:
  struct Event {
    int code;       // the key's code point, or its number among the functional keys
    int modifiers;  // the bits, without the protocol's 1 added
    int type;       // 1 press, 2 repeat, 3 release
    char32_t text;  // what the key types; 0 when not reported
  };

  void KeyEvent(const Event& e, std::vector<KeyCode>& keys);
  // A Shift, Ctrl or Alt key; false for codes that are none of them.
  bool ModifierKey(const Event& e, const std::vector<KeyCode>& keys);
  // The state an ordinary key reports is right, where a modifier key's own event may
  // report it one event late: held keys and locks are set from it.
  void Correct(int modifiers, const std::vector<KeyCode>& keys);
  void Change(ShiftChange c, const std::vector<KeyCode>& keys, bool with_key = false);
  // Bits 0 to 3 of the shift-state byte from the keys held.
  std::uint8_t HeldBits() const;
  // A press, repeat or release (`type`) of `key`, for KeysHeld.
  void Track(int key, int type);

  bool reporting_ = false;
  bool flags_reply_ = false;
  bool left_shift_ = false, right_shift_ = false;
  bool left_ctrl_ = false, right_ctrl_ = false;
  bool left_alt_ = false, right_alt_ = false;
  std::vector<PlacedShiftChange> changes_;
  std::vector<int> held_;  // keys down, in the order pressed
};

}  // namespace orato::platform
