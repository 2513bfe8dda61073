// Free functions on text values, the ground that TextLine's edits stand on. Every text
// argument is a copy, so passing a buffer that is also being changed is safe.
#pragma once

#include <array>
#include <cstdint>

#include "orato/textbuf/text.h"

namespace orato {

// S without the run of ch at its start.
[[nodiscard]] Text StripLead(Text s, std::uint8_t ch) noexcept;
// S without the run of ch at its end.
[[nodiscard]] Text StripTrail(Text s, std::uint8_t ch) noexcept;
// The characters of s from position first through position last; empty when the range is
// empty or starts past the end. Last 255 reaches the last possible position.
[[nodiscard]] Text SubText(const Text& s, std::uint8_t first, std::uint8_t last) noexcept;
// Replaces the first occurrence of find in s, compared after case folding, by repl,
// keeping at most 255 bytes. An empty find matches at the front of a non-empty s.
void ReplaceFirst(Text& s, Text find, Text repl) noexcept;
// The characters that end a sentence, as a table: one load, where a word's last letter
// would otherwise meet a branch to mispredict.
namespace textbuf_detail {
inline constexpr std::array<bool, 256> kSentenceEndTable = [] {
  std::array<bool, 256> ends{};
  for (const char c : {'.', '!', '?', ';', ':'}) ends[static_cast<std::uint8_t>(c)] = true;
  return ends;
}();
}  // namespace textbuf_detail

// True for the characters that end a sentence: . ! ? ; :
[[nodiscard]] constexpr bool EndsSentence(std::uint8_t ch) noexcept {
  return textbuf_detail::kSentenceEndTable[ch];
}

}  // namespace orato
