// Control sequences as a terminal sends them (CSI, and SS3 with the same body):
// parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, a final byte 0x40-0x7E.
// The one reader of their parameters for the key decoder, the kitty keyboard and the
// start-up answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace orato::platform {

// Modifier bits as terminals report them: a parameter's value less one.
namespace mod {
inline constexpr int kShift = 1;
inline constexpr int kAlt = 2;
inline constexpr int kCtrl = 4;
inline constexpr int kMeta = 8;  // xterm's Meta (kitty's Super): taken as Alt
// The kitty keyboard's lock states.
inline constexpr int kCapsLock = 64;
inline constexpr int kNumLock = 128;
// The bits of xterm's parameter.
inline constexpr int kXtermBits = kShift | kAlt | kCtrl | kMeta;
}  // namespace mod

inline bool IsCsiFinal(std::uint8_t b) {
  return b >= 0x40 && b <= 0x7E;
}

// One complete sequence. The views point into the collector that read it.
struct CsiSequence {
  std::string_view params;         // fields split by ';', sub-fields by ':'
  std::string_view intermediates;  // in the order they came
  std::uint8_t final_byte = 0;
  // A private marker (< = > ?) as the first byte of the sequence, else 0: replies to
  // queries carry one, keys never do.
  char private_marker = 0;

  // The number of ';'-separated fields; 0 when there are no parameter bytes.
  int FieldCount() const;
  // Sub-field `sub` of field `field`, or def when it is absent, empty or not a number.
  // Numbers stop growing past seven digits.
  int Param(int field, int sub, int def) const;
  // The modifier bits of a field in xterm's form (1 + bits); 0 when absent or 0.
  int Modifiers(int field) const {
    const int p = Param(field, 0, 1);
    return p >= 1 ? p - 1 : 0;
  }
};

// Reads a sequence's body byte by byte, after its introducer. Bounded: beyond
// kMaxBytes of parameters and intermediates the sequence is only followed to its end,
// and marked overflowed (no key is that long).
class CsiCollector {
 public:
  static constexpr std::size_t kMaxBytes = 32;

  void Start() {
    params_size_ = intermediates_size_ = 0;
    first_ = 0;
    overflow_ = false;
  }
  // Takes a parameter or intermediate byte; false for any other byte, which is then
  // either the final byte or one that breaks the sequence off (IsCsiFinal tells).
  bool Collect(std::uint8_t b);
  // The sequence, ended by final_byte.
  CsiSequence Finished(std::uint8_t final_byte) const;

  bool empty() const { return params_size_ == 0 && intermediates_size_ == 0 && !overflow_; }
  bool overflow() const { return overflow_; }
  std::string_view params() const { return {params_, params_size_}; }
  std::string_view intermediates() const { return {intermediates_, intermediates_size_}; }

 private:
  char params_[kMaxBytes];
  char intermediates_[kMaxBytes];
  std::size_t params_size_ = 0;
  std::size_t intermediates_size_ = 0;
  std::uint8_t first_ = 0;  // the first byte collected
  bool overflow_ = false;
};

}  // namespace orato::platform
