/*
 * Queues keys in a ring; popping an empty one gives a zero KeyCode.
 */
#include "orato/platform/pc_keyboard.h"

namespace orato::platform {

void PcKeyboard::Press(KeyCode key) {
  if (key.ch == 0 && key.scan == scan::kInsert) shift_state_ ^= shift::kInsert;
  if (count_ == kCapacity) return;
  // With head_ 13 and count_ 4, the key lands in slot 2.
  ring_[(head_ + count_) % kCapacity] = key;
  ++count_;
}

KeyCode PcKeyboard::Pop() {
  if (count_ == 0) return {};
  KeyCode k = ring_[head_];
  head_ = (head_ + 1) % kCapacity;
  --count_;
  return k;
}

}  // namespace orato::platform
