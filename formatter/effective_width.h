// The effective width on raw bytes, for the formatter's own working copies of a line.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>

#include "orato/formatter/byte_scan.h"
#include "orato/textbuf/text.h"

namespace orato {

// The number of the first bytes of a text that fill width columns, each code (a marker
// and the byte after it) counting as none. At width 0 no line could ever leave the
// buffer, so it counts as 1. The count is kept wider than a byte: where a byte would
// wrap, the whole text fits anyway.
inline std::uint8_t EffectiveWidthOf(const std::uint8_t* bytes, int length,
                                     std::uint8_t width) noexcept {
  int w = width == 0 ? 1 : width;
  // A code counts when its marker stands at or before both the end and the limit so far;
  // its attribute byte is skipped whatever it is. The markers are taken from the bit mask
  // of one block of 16 bytes after the other.
  int from = 0;
  for (int block = 0; block < std::min(length, w); block += kBlockBytes) {
    unsigned markers = BlockMask(bytes, block, length, 0);
    if (from > block) markers &= ~0u << (from - block);  // from is at most block + 1 here
    while (markers != 0) {
      const int marker = block + std::countr_zero(markers);
      if (marker >= std::min(length, w))
        return static_cast<std::uint8_t>(std::min(w, Text::kCapacity));
      w += 2;
      from = marker + 2;
      markers &= from - block >= kBlockBytes ? 0u : ~0u << (from - block);
    }
  }
  return static_cast<std::uint8_t>(std::min(w, Text::kCapacity));
}

}  // namespace orato
