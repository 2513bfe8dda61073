// The paragraph indent: five blanks at the start of a text, or behind the code that
// starts it.
#pragma once

#include "platform/text.h"

namespace orato {

// True when the first run of five blanks in t begins at position 1, 2 or 3.
constexpr bool StartsWithIndent(const Text& t) noexcept {
  for (int p = 1; p <= 3 && p + 4 <= t.Length(); ++p) {
    int run = 0;
    while (run < 5 && t.At(p + run) == ' ') ++run;
    if (run == 5) return true;
  }
  return false;
}

}  // namespace orato
