// The paragraph indent: five blanks at the start of a text, or behind the code that
// starts it.
#pragma once

#include <cstdint>

#include "orato/textbuf/text.h"

namespace orato {

// True when the first run of five blanks in the length bytes begins at position 1, 2 or 3.
constexpr bool StartsWithIndent(const std::uint8_t* bytes, int length) noexcept {
  for (int p = 0; p <= 2 && p + 5 <= length; ++p) {
    int run = 0;
    while (run < 5 && bytes[p + run] == ' ') ++run;
    if (run == 5) return true;
  }
  return false;
}

constexpr bool StartsWithIndent(const Text& t) noexcept {
  return StartsWithIndent(t.Bytes(), t.Length());
}

}  // namespace orato
