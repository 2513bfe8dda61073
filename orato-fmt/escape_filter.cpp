/*
 * Recognises terminal escape sequences and passes the parameters of colour sequences to sgr_.
 * Begin starts a sequence once its ESC has been seen, and Take then moves the state machine on by
 * one byte a call, its answer telling whether the byte belonged to the sequence. TakeWholeSgr is a
 * shortcut for a colour sequence that lies complete in memory. Both ways gather parameters in the
 * same fields, so they cannot be interleaved within one sequence.
 */
#include "orato-fmt/escape_filter.h"

#include <span>

namespace orato::fmt {

namespace {
constexpr std::uint8_t kEsc = 0x1B;
constexpr int kMaxValue = 65535;
}  // namespace

void EscapeFilter::Begin() noexcept {
  state_ = State::kEscape;
}

// Needs p at the ESC, which it does not check. Gives the position after the 'm', or null on a
// colon, any other foreign byte or an early end; sgr_ and state_ are then untouched, so the caller
// can still go through Begin and Take.
const std::uint8_t* EscapeFilter::TakeWholeSgr(const std::uint8_t* p,
                                               const std::uint8_t* end) noexcept {
  if (end - p < 3 || p[1] != '[') return nullptr;
  count_ = 0;
  value_ = 0;
  have_digits_ = false;
  sub_count_ = 0;
  for (const std::uint8_t* q = p + 2; q < end; ++q) {
    if (*q >= '0' && *q <= '9') {
      AddDigit(*q);
    } else if (*q == ';') {
      EndParam();
    } else if (*q == 'm') {
      ApplySgr();
      return q + 1;
    } else {
      return nullptr;
    }
  }
  return nullptr;
}

void EscapeFilter::AddDigit(std::uint8_t b) noexcept {
  value_ = value_ * 10 + (b - '0');
  // Clamped after each digit, so a long run of digits cannot overflow.
  if (value_ > kMaxValue) value_ = kMaxValue;
  have_digits_ = true;
}

void EscapeFilter::ApplySgr() noexcept {
  // "ESC [ m" is a reset, like "ESC [ 0 m".
  if (count_ > 0 || have_digits_ || sub_count_ > 0) EndParam();
  sgr_.Apply(std::span<const int>(params_, static_cast<std::size_t>(count_)));
}

void EscapeFilter::EndParam() noexcept {
  if (sub_count_ > 0) {
    // A colon group: 38:5:n and 48:5:n are the semicolon forms; the rest are dropped.
    if (sub_count_ < 3) sub_[sub_count_++] = value_;
    // For 38:5:196 the two colons stored 38 and 5, and 196 has just joined them; 4:3 stops at two
    // values and adds nothing.
    if (sub_count_ == 3 && (sub_[0] == 38 || sub_[0] == 48) && sub_[1] == 5) {
      for (int v : sub_)
        if (count_ < kMaxParams) params_[count_++] = v;
    }
  } else if (count_ < kMaxParams) {
    params_[count_++] = value_;  // an empty parameter counts as 0
  }
  value_ = 0;
  have_digits_ = false;
  sub_count_ = 0;
}

EscapeFilter::Step EscapeFilter::Take(std::uint8_t b) noexcept {
  switch (state_) {
    case State::kIdle:
      return Step::kNotMine;

    case State::kEscape:
      if (b == '[') {
        state_ = State::kCsi;
        count_ = 0;
        value_ = 0;
        have_digits_ = false;
        sub_count_ = 0;
        return Step::kMore;
      }
      if (b == ']' || b == 'P' || b == 'X' || b == '^' || b == '_') {
        state_ = State::kString;
        return Step::kMore;
      }
      if (b >= 0x20 && b <= 0x2F) {
        state_ = State::kIntermediate;
        return Step::kMore;
      }
      if (b >= 0x30 && b <= 0x7E) {
        state_ = State::kIdle;
        return Step::kDone;
      }
      state_ = State::kIdle;  // a lone ESC
      return Step::kNotMine;

    case State::kIntermediate:
      if (b >= 0x20 && b <= 0x2F) return Step::kMore;
      state_ = State::kIdle;
      return b >= 0x30 && b <= 0x7E ? Step::kDone : Step::kNotMine;

    case State::kCsi:
      if (b >= '0' && b <= '9') {
        AddDigit(b);
        return Step::kMore;
      }
      if (b == ';') {
        EndParam();
        return Step::kMore;
      }
      if (b == ':') {
        if (sub_count_ < 3) sub_[sub_count_] = value_;
        ++sub_count_;
        if (sub_count_ > 3) sub_count_ = 3;
        value_ = 0;
        have_digits_ = false;
        return Step::kMore;
      }
      if (b == 'm') {
        ApplySgr();
        state_ = State::kIdle;
        return Step::kColour;
      }
      [[fallthrough]];
    case State::kCsiIgnore:
      // A byte such as '?' gives up on colour: the 'm' of ESC [ ? 1 m then ends the sequence as
      // kDone, with sgr_ left alone.
      if (b >= 0x20 && b <= 0x3F) {
        state_ = State::kCsiIgnore;
        return Step::kMore;
      }
      state_ = State::kIdle;
      return b >= 0x40 && b <= 0x7E ? Step::kDone : Step::kNotMine;

    case State::kString:
      if (b == 0x07) {
        state_ = State::kIdle;
        return Step::kDone;
      }
      if (b == kEsc) {
        state_ = State::kStringEscape;
        return Step::kMore;
      }
      // A damaged string must not swallow the text that follows: it ends at a line end.
      if (b == '\n') {
        state_ = State::kIdle;
        // The line end itself is not consumed.
        return Step::kNotMine;
      }
      return Step::kMore;

    case State::kStringEscape:
      if (b == '\\') {
        state_ = State::kIdle;
        return Step::kDone;
      }
      // The ESC ended the string and starts a sequence of its own.
      state_ = State::kEscape;
      // Recurses one level at most, as the kEscape case never calls Take.
      return Take(b);
  }
  return Step::kNotMine;
}

}  // namespace orato::fmt
