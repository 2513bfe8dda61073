// The paragraph indent: five blanks at the start of a text, or behind the code that
// starts it. Its plain rule is in ReferenceJustify (tests/formatter/reference_rules.cpp).
#pragma once

#include <cstdint>

#include "orato/formatter/byte_scan.h"
#include "orato/textbuf/text.h"

namespace orato {

// True when the first run of five blanks begins at position 1, 2 or 3, given the blanks
// of the first 7 bytes as bits (bit i: the byte at index i is a blank).
constexpr bool StartsWithIndent(unsigned blanks) noexcept {
  // Most texts start with no blank at all: told at once.
  return (blanks & 7) != 0 &&
         (blanks & (blanks >> 1) & (blanks >> 2) & (blanks >> 3) & (blanks >> 4) & 7) != 0;
}

inline bool StartsWithIndent(const Text& t) noexcept {
  return StartsWithIndent(TextByteMask(t.Bytes(), 0, t.Length(), kBlankByte));
}

}  // namespace orato
