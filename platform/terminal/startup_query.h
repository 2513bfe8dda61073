// The answers to what the program asks the terminal at start, in one write: the kitty
// keyboard flags where the keyboard wants them, the cursor shape by DECRQSS
// (esc::kCursorStyleQuery) where the terminal may be sent it, and last the primary
// device attributes (esc::kDeviceAttributesQuery), which every terminal answers, as the
// one end marker of them all. One marker for all, so that a late answer to one question
// can never be taken for the end of another's. Pure: the bytes come from AskTerminal
// (ask_terminal.h) and the key wait.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "orato/platform/terminal/csi_sequence.h"

namespace orato::platform {

// Sorts what the terminal sends after the query into its answers and what goes on to
// the key input. Stateful, so that an answer split over reads is still one.
class QueryReplies {
 public:
  void Feed(std::string_view bytes);
  // Nothing more came for a while: a held sequence that may be a key (see MayBeKey) was
  // typed, and becomes keys. The start of an answer is kept, however long the rest
  // takes: every byte of an answer is known, and no key begins like one.
  void Finish();

  // The device attributes came: the terminal has answered all it will.
  bool answered() const { return answered_; }
  // The DECSCUSR code the terminal reported.
  std::optional<int> cursor_shape() const { return shape_; }
  // Bytes for the key input, in order: what was typed, and the keyboard flags reply
  // (CSI ? flags u), which the key input reads itself.
  const std::string& keys() const { return keys_; }
  // keys(), emptied.
  std::string TakeKeys();
  // Inside a sequence that may still become a reply.
  bool partial() const { return state_ != State::kGround; }
  // What is held may also be a key: Esc, Alt+[ or Alt+Shift+P, the only starts that
  // keys and answers share.
  bool MayBeKey() const;

 private:
  enum class State : std::uint8_t { kGround, kEscape, kCsi, kDcs, kDcsEscape };
  void Byte(char b);
  void NotAReply(char b);
  // What is held goes to the keys.
  void PassOn();
  void EndDcs();

  State state_ = State::kGround;
  std::string sequence_;  // as it came, for the keys when it is none of the answers
  CsiCollector csi_;
  std::string keys_;
  std::optional<int> shape_;
  bool answered_ = false;
};

}  // namespace orato::platform
