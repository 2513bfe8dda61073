// Everything the terminal tells of the keyboard, into the PC's keyboard: keys through
// the decoder, the kitty protocol's events (keys, modifier keys and lock keys alone),
// the Linux console's shift and lock state. It writes nothing itself: the host sends
// the bytes it hands out and feeds it what it reads.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "orato/platform/pc_keyboard.h"
#include "orato/platform/terminal/key_decoder.h"
#include "orato/platform/terminal/kitty_keyboard.h"
#include "orato/platform/terminal/linux_console_keys.h"
#include "orato/platform/terminal/shift_change.h"

namespace orato::platform {

// How often a key wait looks at the Linux console's shift state: quick enough for a
// tap of Shift, seldom enough to cost nothing.
inline constexpr int kConsolePollMs = 50;

class KeyboardInput {
 public:
  KeyboardInput() { decoder_.SetInterpreter(&kitty_); }
  KeyboardInput(const KeyboardInput&) = delete;
  KeyboardInput& operator=(const KeyboardInput&) = delete;

  // On a Linux console (`console` given) the keyboard takes the console's state and
  // nothing is to be sent; elsewhere the kitty flags query, to be sent before the
  // device attributes query. The flags reply is fed in as input.
  std::string_view Start(std::unique_ptr<ConsoleKeyboard> console, PcKeyboard& keyboard);
  bool KittyProtocol() const { return kitty_.Spoken(); }

  // Input from the terminal.
  void Feed(std::string_view bytes);
  // Nothing more came within kEscapeTimeoutMs: a held sequence becomes a key.
  void Flush();
  // How long a key wait may sleep in poll before calling Flush or looking at the
  // console again; -1 for ever.
  int PollTimeoutMs() const;

  // A key wait begins: lock bits that the program changed go to the console.
  void PutLocksBack(const PcKeyboard& keyboard);
  // Moves what came into the keyboard in order, up to and including the first change
  // of the shift state that ends a wait; the rest waits for the next call. Then, on a
  // console, its state. True when a key was stored or the shift state changed.
  bool Deliver(PcKeyboard& keyboard);
  // What came, thrown away: its keys dropped, its shift changes taken silently, so that
  // none ends a wait (while the screen cannot be shown).
  void Discard(PcKeyboard& keyboard);

  // The bytes that switch on the kitty key reports for a wait, when they are due:
  // the protocol is spoken, they are off, and the signal keys are off (with the
  // reports on, Ctrl-C would no longer interrupt). From here until Popped, a crash
  // sends the pop.
  std::string_view PushDue(bool signal_keys);
  // The bytes that switch them off again; empty while they are off.
  std::string_view PopDue() const;
  void Popped();
  // With the reports on: Shift, Ctrl or Alt is down at the end of a wait, so that the
  // rest of a chord may follow, and the reports stay on for it; keys still down.
  bool ChordOpen() const { return reports_on_ && kitty_.ModifierHeld(); }
  bool KeysHeld() const { return reports_on_ && kitty_.KeysHeld(); }

 private:
  // Decoded keys and the changes placed among them, onto the queue in order.
  void Queue(const std::vector<KeyCode>& keys);

  struct Pending {
    std::optional<KeyCode> key;
    PlacedShiftChange change;  // when no key
  };

  KittyKeyboard kitty_;
  KeyDecoder decoder_;
  std::optional<LinuxConsoleKeys> console_;
  std::deque<Pending> pending_;
  bool reports_on_ = false;
};

}  // namespace orato::platform
