// The blanks between the words of one input line, as the sentence spacing wants them:
// every run of blanks or tabs becomes one blank, or two after a sentence end (with kTwo
// always; with kKeep where the input had two or a tab). The engine keeps the blanks inside
// a piece as they are and joins the lines by the same rule.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "orato/flow/flow.h"
#include "orato/formatter/byte_scan.h"
#include "orato/textbuf/text_functions.h"

namespace orato::fmt {

// The bytes that end a sentence, from the one rule, to be looked for a block at a time.
namespace spacing_detail {
constexpr int kSentenceEndCount = 5;
constexpr int CountSentenceEnds() {
  int n = 0;
  for (int c = 0; c < 256; ++c) n += EndsSentence(static_cast<std::uint8_t>(c)) ? 1 : 0;
  return n;
}
static_assert(CountSentenceEnds() == kSentenceEndCount, "SentenceEndMask looks for each");
constexpr std::array<std::uint8_t, kSentenceEndCount> kSentenceEnds = [] {
  std::array<std::uint8_t, kSentenceEndCount> ends{};
  std::size_t n = 0;
  for (int c = 0; c < 256; ++c) {
    if (EndsSentence(static_cast<std::uint8_t>(c))) ends.at(n++) = static_cast<std::uint8_t>(c);
  }
  return ends;
}();
}  // namespace spacing_detail

// Bit i: byte i of the 16 at block ends a sentence.
ORATO_BLOCK_OP unsigned SentenceEndMask(const std::uint8_t* block) {
  using spacing_detail::kSentenceEnds;
  return Blocks::EqualAnyOf<kSentenceEnds[0], kSentenceEnds[1], kSentenceEnds[2], kSentenceEnds[3],
                            kSentenceEnds[4]>(block);
}

// The gaps that the spacing changes, from masks of a stretch of bytes (bit i for byte i):
// its blanks, the blanks one and two bytes before each byte, and the sentence ends two
// bytes before each. One rule for every pass that looks for them.
template <class Bits>
struct GapEdits {
  Bits add = 0;       // a blank goes in front of the byte: one after a sentence end
  Bits drop = 0;      // the blank goes: the second of two where they may not stay
  Bits long_way = 0;  // the third blank of a run, which the passes leave to the long way
};

template <SentenceSpacing spacing, class Bits>
constexpr GapEdits<Bits> EditsOfGaps(Bits blanks, Bits blanks1, Bits blanks2, Bits ends2) {
  const Bits second = blanks & blanks1;  // a blank after a blank
  GapEdits<Bits> x;
  x.long_way = second & blanks2;
  // The second of two goes, unless they follow a sentence end and may stay.
  x.drop = spacing == SentenceSpacing::kOne ? second : second & ~ends2;
  // A byte of text after a single blank after a sentence end gets a second blank.
  if constexpr (spacing == SentenceSpacing::kTwo) x.add = ~blanks & blanks1 & ends2;
  return x;
}

class WordSpacer {
 public:
  // text with its blanks respaced, blanks at its ends left out; valid until the next call.
  std::string_view Space(std::string_view text, SentenceSpacing spacing);

 private:
  std::vector<char> buffer_;  // grows to twice the longest line, then stays
};

}  // namespace orato::fmt
