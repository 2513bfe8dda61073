// The effective width: how many bytes of a text fill the width, each code (a marker and
// the byte after it) counting as none. Its plain rule is ReferenceEffectiveWidth in
// tests/formatter/reference_rules.cpp; bench/formatter_bench.cpp times it in use.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "orato/formatter/byte_scan.h"
#include "orato/textbuf/text.h"

namespace orato {

// The count as far as the bytes have been looked at, so that bytes appended later are
// counted on from there. A code counts when its marker stands before both the end and
// the limit so far, which each code moves on by 2; its attribute byte is skipped whatever
// it is. The codes counted are therefore always the first ones of the text.
struct CodeCount {
  std::uint8_t width = 0;  // what it counts for (0 counting as 1)
  std::uint8_t codes = 0;  // counted so far
  std::uint8_t next = 0;   // index from which the bytes are still to be looked at

  constexpr int Limit() const noexcept { return (width == 0 ? 1 : width) + 2 * codes; }
  // The effective width of the bytes counted: wider than 255 only where the whole text
  // fits anyway.
  constexpr std::uint8_t Width() const noexcept {
    return static_cast<std::uint8_t>(std::min(Limit(), Text::kCapacity));
  }

  // Counts on through the first length bytes, of which those before `next` are as they
  // were when counted. markers(from, end) gives the markers among the bytes from index
  // from up to end, at most 64, bit i for the byte at from + i.
  template <class Markers>
  void CountOn(int length, Markers markers) noexcept {
    int limit = Limit();
    int at = next;
    int counted = codes;
    bool ended = false;
    while (!ended && at < std::min(length, limit)) {
      const int from = at;
      // The bytes looked at: the limit may move on past them as codes are counted.
      const int seen = std::min(from + 64, std::min(length, limit));
      std::uint64_t found = markers(from, seen);
      for (;;) {
        const int end = std::min(length, limit);
        if (found == 0) {
          at = std::max(at, seen);
          break;
        }
        const int marker = from + std::countr_zero(found);
        if (marker >= end) {
          at = end;
          ended = true;
          break;
        }
        ++counted;
        limit += 2;
        at = marker + 2;  // past its attribute byte, whatever that is
        const int skip = at - from;
        found = skip >= 64 ? 0 : found & (~std::uint64_t{0} << skip);
      }
    }
    codes = static_cast<std::uint8_t>(counted);
    // 256 after a marker in the last byte; no byte can follow that one.
    next = static_cast<std::uint8_t>(std::min(at, Text::kCapacity));
  }

  // The same through a text, read in whole blocks where it has the bytes for them.
  void CountOn(const Text& text) noexcept {
    const std::uint8_t* const bytes = text.Bytes();
    const int length = text.Length();
    CountOn(length, [bytes, length](int from, int end) {
      std::uint64_t bits = 0;
      for (int i = 0; i < 64 && from + i < end; i += kBlockBytes) {
        bits |= std::uint64_t{TextByteMask(bytes, from + i, length, kMarkerByte)} << i;
      }
      return bits;
    });
  }
};

// The effective width of a text at width.
inline std::uint8_t EffectiveWidthOf(const Text& text, std::uint8_t width) noexcept {
  CodeCount count{width};
  count.CountOn(text);
  return count.Width();
}

}  // namespace orato
