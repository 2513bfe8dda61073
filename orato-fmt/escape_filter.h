// Takes ANSI escape sequences out of the input: SGR sequences (ESC [ ... m) update the
// colour state, every other sequence is dropped. A sequence may be split across reads.
#pragma once

#include <cstdint>

#include "orato-fmt/sgr_state.h"

namespace orato::fmt {

class EscapeFilter {
 public:
  enum class Step {
    kMore,     // the byte belongs to the sequence, which goes on
    kDone,     // the byte ended the sequence
    kColour,   // the byte ended an SGR sequence: Colours() may have changed
    kNotMine,  // the sequence ended before this byte, which is ordinary input again
  };

  // At an ESC byte: takes a whole ESC [ digits and semicolons m sequence that lies
  // between p and end, applies it and returns the byte after it; nullptr for anything
  // else, which then goes through Begin and Take.
  const std::uint8_t* TakeWholeSgr(const std::uint8_t* p, const std::uint8_t* end) noexcept;

  // Call at an ESC byte (which this consumes).
  void Begin() noexcept;
  // The next input byte while a sequence is open.
  Step Take(std::uint8_t b) noexcept;
  bool Open() const noexcept { return state_ != State::kIdle; }

  const SgrState& Colours() const noexcept { return sgr_; }

 private:
  enum class State {
    kIdle,
    kEscape,        // after ESC
    kIntermediate,  // ESC followed by bytes 0x20-0x2F
    kCsi,           // ESC [ parameters
    kCsiIgnore,     // ESC [ with private markers or intermediates: not an SGR
    kString,        // OSC, DCS, SOS, PM, APC: up to BEL or ESC backslash
    kStringEscape,  // ESC inside a string
  };
  static constexpr int kMaxParams = 32;

  void EndParam() noexcept;
  void AddDigit(std::uint8_t b) noexcept;
  void ApplySgr() noexcept;

  State state_ = State::kIdle;
  SgrState sgr_;
  int params_[kMaxParams] = {};
  int count_ = 0;
  int value_ = 0;
  bool have_digits_ = false;
  // Colon sub-parameters of the current parameter: only 38:5:n and 48:5:n are kept.
  int sub_[3] = {};
  int sub_count_ = 0;
};

}  // namespace orato::fmt
