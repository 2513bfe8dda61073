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
  int limit = 1;  // the width it counts for (0 counting as 1) and 2 for each code counted
  int next = 0;   // index from which the bytes are still to be looked at

  // Nothing counted yet, for width.
  static constexpr CodeCount For(std::uint8_t width) noexcept { return {width == 0 ? 1 : width}; }

  // The effective width of the bytes counted: wider than 255 only where the whole text
  // fits anyway.
  constexpr std::uint8_t Width() const noexcept {
    return static_cast<std::uint8_t>(std::min(limit, Text::kCapacity));
  }

  // Counts on through the first length bytes, of which those before `next` are as they
  // were when counted. markers(from) gives the markers among the kSpan bytes (16 to 64)
  // from index from on, bit i for the byte at from + i, none at or past length.
  template <int kSpan, class Markers>
  void CountOn(int length, Markers markers) noexcept {
    // In locals, which the compiler keeps in registers, written back once.
    int reach = limit;
    int end = std::min(length, reach);
    int at = next;  // where the next code may start
    for (int from = at; from < end; from += kSpan) {
      std::uint64_t found = markers(from);
      const int skip = at - from;  // the bytes of this span before `at`
      if (skip > 0) found = skip >= 64 ? 0 : found & (~std::uint64_t{0} << skip);
      while (found != 0) {
        const int marker = from + std::countr_zero(found);
        if (marker >= end) {
          limit = reach;
          next = end;
          return;
        }
        reach += 2;
        end = std::min(length, reach);
        at = marker + 2;
        // The marker and its attribute byte, whatever that is, are done with.
        const std::uint64_t bit = found & (~found + 1);
        found &= ~(bit | bit << 1);
      }
    }
    limit = reach;
    // 256 after a marker in the last byte; no byte can follow that one.
    next = std::min(std::max(at, end), Text::kCapacity);
  }

  // CountOn over bytes joined to a text whose count has looked at all it can (next is at
  // least the smaller of its old length and limit), among which the only marker is at
  // index marker, below length: the text's length now.
  constexpr void CountOnJoined(int length, int marker) noexcept {
    if (marker < limit) limit += 2;
    next = std::max(next, std::min(length, limit));
  }

  // CountOn, with nothing counted yet, through a text of at most a block and no longer
  // than the limit, so that every code in it counts: one look at its markers. Its block
  // must be readable.
  void CountOnShort(const std::uint8_t* bytes, int length) noexcept {
    unsigned markers = ByteMaskInBlock(bytes, 0, length, kMarkerByte);
    int at = 0;
    while (markers != 0) {
      const int marker = std::countr_zero(markers);
      limit += 2;
      at = marker + 2;
      markers &= ~(3u << marker);  // the attribute byte is no marker, whatever it is
    }
    next = std::max(at, length);
  }

  // The same through a text, a block at a time.
  void CountOn(const Text& text) noexcept {
    const std::uint8_t* const bytes = text.Bytes();
    const int length = text.Length();
    if (length <= Text::kCapacity - kBlockBytes + 1) {
      // Every block from a byte of the text on lies within its 255 bytes.
      CountOn<kBlockBytes>(length, [bytes, length](int from) {
        return std::uint64_t{ByteMaskInBlock(bytes, from, length, kMarkerByte)};
      });
    } else {
      CountOn<kBlockBytes>(length, [bytes, length](int from) {
        return std::uint64_t{TextByteMask(bytes, from, length, kMarkerByte)};
      });
    }
  }
};

// The effective width of a text at width.
inline std::uint8_t EffectiveWidthOf(const Text& text, std::uint8_t width) noexcept {
  CodeCount count = CodeCount::For(width);
  count.CountOn(text);
  return count.Width();
}

}  // namespace orato
