#include "orato/platform/terminal/startup_query.h"

namespace orato::platform {
namespace {

// Far longer than any reply; past it, the sequence was typed.
constexpr std::size_t kMaxReply = 128;

std::optional<int> ShapeOfStatusString(std::string_view dcs) {
  // ESC P 1 $ r N SP q ESC backslash; 0 $ r is a refusal.
  constexpr std::string_view kValid = "\x1bP1$r";
  constexpr std::string_view kEnd = " q\x1b\\";
  if (!dcs.starts_with(kValid) || !dcs.ends_with(kEnd)) return std::nullopt;
  const std::string_view digits =
      dcs.substr(kValid.size(), dcs.size() - kValid.size() - kEnd.size());
  if (digits.empty() || digits.size() > 2) return std::nullopt;
  int n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

void QueryReplies::Feed(std::string_view bytes) {
  for (char b : bytes) Byte(b);
}

void QueryReplies::Finish() {
  keys_ += sequence_;
  sequence_.clear();
  state_ = State::kGround;
}

std::string QueryReplies::TakeKeys() {
  std::string out;
  out.swap(keys_);
  return out;
}

void QueryReplies::NotAReply(char b) {
  keys_ += sequence_;
  sequence_.clear();
  state_ = State::kGround;
  Byte(b);
}

void QueryReplies::EndDcs() {
  if (auto shape = ShapeOfStatusString(sequence_)) shape_ = shape;
  sequence_.clear();
  state_ = State::kGround;
}

void QueryReplies::Byte(char b) {
  const auto u = static_cast<unsigned char>(b);
  if (answered_) {
    keys_ += b;  // after the end marker: keys
    return;
  }
  if (sequence_.size() >= kMaxReply) {
    keys_ += sequence_;
    sequence_.clear();
    state_ = State::kGround;
  }
  switch (state_) {
    case State::kGround:
      if (b == '\x1b') {
        sequence_ = b;
        state_ = State::kEscape;
      } else {
        keys_ += b;
      }
      return;
    case State::kEscape:
      if (b == '[' || b == 'P') {
        sequence_ += b;
        state_ = b == '[' ? State::kCsi : State::kDcs;
        csi_.Start();
      } else {
        NotAReply(b);
      }
      return;
    case State::kCsi:
      if (csi_.Collect(u)) {
        sequence_ += b;
      } else if (IsCsiFinal(u)) {
        sequence_ += b;
        // Replies carry a private marker; keys never do.
        if (csi_.Finished(u).private_marker == '?') {
          if (b == 'c') answered_ = true;
          if (b == 'u') keys_ += sequence_;
          sequence_.clear();
          state_ = State::kGround;
        } else {
          Finish();  // a key, for the decoder
        }
      } else {
        NotAReply(b);
      }
      return;
    case State::kDcs:
      sequence_ += b;
      if (b == '\x1b') state_ = State::kDcsEscape;
      return;
    case State::kDcsEscape:
      if (b == '\\') {
        sequence_ += b;
        EndDcs();
      } else {
        // An escape inside a control string cancels it and starts a new sequence.
        sequence_ = '\x1b';
        state_ = State::kEscape;
        Byte(b);
      }
      return;
  }
}

}  // namespace orato::platform
