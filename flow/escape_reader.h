// Escape sequences inside the text: where each one ends, and what an SGR sequence does to
// the style in force.
#pragma once

#include <cstddef>
#include <string_view>

#include "orato/flow/style.h"

namespace orato::flow {

inline constexpr char kEsc = '\x1b';

struct EscapeSpan {
  std::size_t length = 0;  // bytes from the ESC on, the ESC included
  // false: the text ended first, and the rest is taken; or a byte that cannot stand in the
  // sequence ended it early.
  bool complete = false;
  bool sgr = false;  // ESC [ digits, ';' and ':' m
};

// The sequence that begins with the ESC at p, within [p, end): a control sequence (ESC [,
// up to its final byte), a string (ESC ] ... BEL or ESC \, and ESC P, X, ^, _ ... ESC \),
// or ESC, intermediates and a final byte. A byte that cannot stand inside a control
// sequence ends it before that byte, so no text is swallowed by a broken one.
EscapeSpan ScanAnyEscape(const char* p, const char* end) noexcept;

// ScanAnyEscape; most sequences are colours, ESC [ digits, ';' and ':' m, read here
// without a call.
inline EscapeSpan ScanEscape(const char* p, const char* end) noexcept {
  if (end - p >= 3 && p[1] == '[') {
    const char* q = p + 2;
    while (q < end && static_cast<unsigned char>(*q - '0') <= ';' - '0') ++q;
    if (q < end && *q == 'm') return {static_cast<std::size_t>(q + 1 - p), true, true};
  }
  return ScanAnyEscape(p, end);
}

// Applies the parameters of one SGR sequence (the bytes between "ESC [" and "m") to style;
// an empty list resets it. Unknown parameters are skipped.
void ApplySgr(std::string_view params, Style& style) noexcept;

}  // namespace orato::flow
