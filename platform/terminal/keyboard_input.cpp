/*
 * Merges decoded keys and shift-state changes into one ordered queue and passes it to the PC
 * keyboard a wait at a time. Feed and Flush run the decoder, which calls the kitty interpreter on
 * the way; Queue then weaves the interpreter's changes among the keys, and Deliver or Discard
 * takes them out. On a Linux console both also read the polled shift state.
 */
#include "orato/platform/terminal/keyboard_input.h"

#include <utility>

#include "orato/platform/terminal/escape_sequences.h"

namespace orato::platform {

std::string_view KeyboardInput::Start(std::unique_ptr<ConsoleKeyboard> console,
                                      PcKeyboard& keyboard) {
  if (console != nullptr) {
    // The first wait starts from the console's state, or a lock that is on would end
    // it at once.
    console_.emplace(std::move(console));
    if (std::optional<std::uint8_t> s = console_->Read(keyboard.ShiftState())) {
      keyboard.SetShiftState(*s);
    }
    return {};
  }
  return esc::kKittyQuery;
}

void KeyboardInput::Feed(std::string_view bytes) {
  std::vector<KeyCode> keys;
  decoder_.Feed(bytes, keys);
  Queue(keys);
}

void KeyboardInput::Flush() {
  std::vector<KeyCode> keys;
  decoder_.Flush(keys);
  Queue(keys);
}

int KeyboardInput::PollTimeoutMs() const {
  // A held sequence goes first: without its timeout a lone Esc would stay in the decoder until
  // another byte came.
  if (decoder_.Pending()) return kEscapeTimeoutMs;
  return console_ ? kConsolePollMs : -1;
}

void KeyboardInput::Queue(const std::vector<KeyCode>& keys) {
  // A change's position counts the keys of this batch only, so the changes are taken after each
  // decoder call. With keys A, B and a change at 1 the queue gets A, change, B; the loop's extra
  // round places changes that follow the last key.
  const std::vector<PlacedShiftChange> changes = kitty_.TakeShiftChanges();
  std::size_t c = 0;
  for (std::size_t k = 0; k <= keys.size(); ++k) {
    while (c < changes.size() && changes[c].after_keys == k) {
      pending_.push_back({std::nullopt, changes[c++]});
    }
    if (k < keys.size()) pending_.push_back({keys[k], {}});
  }
}

void KeyboardInput::PutLocksBack(const PcKeyboard& keyboard) {
  if (console_) console_->PutLocks(keyboard.ShiftState());
}

bool KeyboardInput::Deliver(PcKeyboard& keyboard) {
  const std::uint8_t before = keyboard.ShiftState();
  bool stored = false;
  while (!pending_.empty()) {
    const Pending p = pending_.front();
    if (p.key) {
      pending_.pop_front();
      keyboard.Press(*p.key);
      stored = true;
      continue;
    }
    const std::uint8_t next = p.change.change.ApplyTo(keyboard.ShiftState());
    // Each wait sees a state that the keyboard went through, as the PC's polling did:
    // a press and a release that came together end two waits, and a change after a
    // key is for the next wait.
    const bool ends_wait = !p.change.with_key && next != keyboard.ShiftState();
    // The change stays queued, because the stored keys already end this wait. From A, Shift down,
    // B, three calls deliver one item each.
    if (ends_wait && stored) return true;
    pending_.pop_front();
    keyboard.SetShiftState(next);
    if (ends_wait) return true;
  }
  // A change that came with a key ends no wait above, so comparing with the starting state is what
  // reports it when no key was stored.
  if (stored || keyboard.ShiftState() != before) return true;
  if (!console_) return false;
  const std::optional<std::uint8_t> s = console_->Read(keyboard.ShiftState());
  if (!s || *s == keyboard.ShiftState()) return false;
  keyboard.SetShiftState(*s);
  return true;
}

void KeyboardInput::Discard(PcKeyboard& keyboard) {
  for (const Pending& p : pending_) {
    if (!p.key) keyboard.SetShiftState(p.change.change.ApplyTo(keyboard.ShiftState()));
  }
  pending_.clear();
  if (!console_) return;
  if (const std::optional<std::uint8_t> s = console_->Read(keyboard.ShiftState())) {
    keyboard.SetShiftState(*s);
  }
}

std::string_view KeyboardInput::PushDue(bool signal_keys) {
  if (!kitty_.Spoken() || reports_on_ || signal_keys) return {};
  reports_on_ = true;
  kitty_.SetReporting(true);
  return esc::kKittyPush;
}

std::string_view KeyboardInput::PopDue() const {
  return reports_on_ ? esc::kKittyPop : std::string_view{};
}

void KeyboardInput::Popped() {
  // Also forgets the keys held, whose releases will no longer be reported.
  reports_on_ = false;
  kitty_.SetReporting(false);
}

}  // namespace orato::platform
