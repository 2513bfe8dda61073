// Asking the terminal for its cursor shape at start: DECRQSS for DECSCUSR, followed by
// a primary device-attributes request, which every terminal answers, as the end
// marker. A terminal that does not know DECRQSS answers only the second.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/terminal/terminal_device.h"

namespace orato::platform {

inline constexpr std::string_view kCursorShapeQuery =
    "\x1bP$q q\x1b\\"  // DECRQSS: the cursor shape, answered DCS 1 $ r N SP q ST
    "\x1b[c";          // DA1: answered CSI ? ... c
// Beyond it the terminal is taken not to answer, and the program goes on without.
inline constexpr int kCursorShapeTimeoutMs = 500;

// Sorts what the terminal sends after the query into the replies and what the user
// typed meanwhile. Stateful, so that a reply split over reads is still one.
class QueryReplies {
 public:
  void Feed(std::string_view bytes);
  // Nothing more comes: an unfinished sequence was typed.
  void Finish();

  // The device attributes came: the terminal has answered all it will.
  bool answered() const { return answered_; }
  // The DECSCUSR code the terminal reported.
  std::optional<int> cursor_shape() const { return shape_; }
  // Bytes that are no reply, in order, for the key decoder.
  const std::string& typed() const { return typed_; }
  // Inside a sequence that may still become a reply.
  bool partial() const { return state_ != State::kGround; }

 private:
  enum class State : std::uint8_t { kGround, kEscape, kCsi, kDcs, kDcsEscape };
  void Byte(char b);
  void NotAReply(char b);
  void EndDcs();

  State state_ = State::kGround;
  std::string sequence_;
  std::string typed_;
  std::optional<int> shape_;
  bool answered_ = false;
};

// Whether a batch of input holds complete replies and nothing else: a late answer,
// which must not be taken for keys.
bool OnlyReplies(std::string_view bytes, bool& answered);

// Sends the query and reads until the answer or the time-out. What was typed
// meanwhile is appended to `typed`; `answered` tells whether the terminal answered.
std::optional<int> AskCursorShape(TerminalDevice& tty, std::string& typed, bool& answered);

}  // namespace orato::platform
