// Upper-casing in code page 437, as the screen services do it; the text functions compare
// without case through it.
#pragma once

#include <cstdint>

#include "orato/textbuf/text.h"

namespace orato {

// The capital form of a code page 437 character (accented small vowels without a capital
// form lose the accent).
[[nodiscard]] std::uint8_t FoldToUpper(std::uint8_t c);
// Every character of the text so folded.
[[nodiscard]] Text FoldToUpper(Text text);

}  // namespace orato
