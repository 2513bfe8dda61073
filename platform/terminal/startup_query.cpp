#include "orato/platform/terminal/startup_query.h"

#include <cctype>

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
  if (MayBeKey()) PassOn();
}

void QueryReplies::PassOn() {
  keys_ += sequence_;
  sequence_.clear();
  state_ = State::kGround;
}

bool QueryReplies::MayBeKey() const {
  switch (state_) {
    case State::kEscape:
      return true;
    case State::kCsi:
      return csi_.empty();
    case State::kDcs:
      return sequence_.size() == 2;
    default:
      return false;
  }
}

std::string QueryReplies::TakeKeys() {
  std::string out;
  out.swap(keys_);
  return out;
}

void QueryReplies::NotAReply(char b) {
  PassOn();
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
      // An answer is CSI ? digits and semicolons, then its final byte; no key has the '?'.
      if (sequence_.size() > 2 && sequence_[2] == '?' && !IsCsiFinal(u) &&
          !(std::isdigit(u) != 0 || b == ';')) {
        NotAReply(b);
      } else if (csi_.Collect(u)) {
        sequence_ += b;
      } else if (IsCsiFinal(u)) {
        sequence_ += b;
        // Replies carry a private marker; keys never do.
        if (csi_.Finished(u).private_marker == '?' && (b == 'c' || b == 'u')) {
          if (b == 'c') answered_ = true;
          if (b == 'u') keys_ += sequence_;
          sequence_.clear();
          state_ = State::kGround;
        } else {
          PassOn();  // a key, for the decoder
        }
      } else {
        NotAReply(b);
      }
      return;
    case State::kDcs: {
      // DCS 0 $ r or DCS 1 $ r, then the setting's text, up to ST: nothing else.
      const std::size_t at = sequence_.size();
      const bool fits = at == 2   ? b == '0' || b == '1'
                        : at == 3 ? b == '$'
                        : at == 4 ? b == 'r'
                                  : b == '\x1b' || (u >= 0x20 && u <= 0x7E);
      if (!fits) {
        NotAReply(b);
        return;
      }
      sequence_ += b;
      if (b == '\x1b') state_ = State::kDcsEscape;
      return;
    }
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
