#include "orato/orato-fmt/line_scan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "orato/formatter/byte_scan.h"
#include "orato/orato-fmt/word_spacing.h"

namespace orato::fmt {

namespace {

// Bit i: byte i of the 64 at bytes is below 0x20. The blocks written out, so that each
// shift is a constant.
ORATO_BLOCK_OP std::uint64_t ControlsOf(const std::uint8_t* bytes) {
  return std::uint64_t{Blocks::Below(bytes, 0x20)} |
         std::uint64_t{Blocks::Below(bytes + 16, 0x20)} << 16 |
         std::uint64_t{Blocks::Below(bytes + 32, 0x20)} << 32 |
         std::uint64_t{Blocks::Below(bytes + 48, 0x20)} << 48;
}

// Bit i: byte i of the 64 at bytes is a blank.
ORATO_BLOCK_OP std::uint64_t BlanksOf(const std::uint8_t* bytes) {
  return std::uint64_t{Blocks::Equal(bytes, ' ')} |
         std::uint64_t{Blocks::Equal(bytes + 16, ' ')} << 16 |
         std::uint64_t{Blocks::Equal(bytes + 32, ' ')} << 32 |
         std::uint64_t{Blocks::Equal(bytes + 48, ' ')} << 48;
}

// Bit i: byte i of the 64 at bytes ends a sentence.
ORATO_BLOCK_OP std::uint64_t EndsOf(const std::uint8_t* bytes) {
  return std::uint64_t{SentenceEndMask(bytes)} | std::uint64_t{SentenceEndMask(bytes + 16)} << 16 |
         std::uint64_t{SentenceEndMask(bytes + 32)} << 32 |
         std::uint64_t{SentenceEndMask(bytes + 48)} << 48;
}

// The last bytes of a stretch, fewer than 64, in 64 bytes that are no blank, sentence end
// or control.
std::array<std::uint8_t, 64> Padded(const std::uint8_t* bytes, std::size_t count) {
  std::array<std::uint8_t, 64> padded;
  padded.fill('x');
  std::memcpy(padded.data(), bytes, count);
  return padded;
}

}  // namespace

LineScan::LineScan(SentenceSpacing spacing)
    : spacing_(spacing), controls_(kBytes / 64), blanks_(kBytes / 64), respaced_(kBytes / 64) {}

void LineScan::Read(std::string_view bytes) {
  // The spacing made a constant of the pass, which runs over every byte.
  switch (spacing_) {
    case SentenceSpacing::kTwo:
      ReadAs<SentenceSpacing::kTwo>(bytes);
      break;
    case SentenceSpacing::kOne:
      ReadAs<SentenceSpacing::kOne>(bytes);
      break;
    case SentenceSpacing::kKeep:
      ReadAs<SentenceSpacing::kKeep>(bytes);
      break;
  }
}

// The gaps are looked for only in words of 64 bytes whose control bytes are line feeds:
// the lines of the others go the long way. The word after one of those still needs its
// last two bytes, which gaps at its own first two look back at.
template <SentenceSpacing spacing>
void LineScan::ReadAs(std::string_view bytes) {
  data_ = bytes.data();
  size_ = std::min(bytes.size(), kBytes);
  words_ = (size_ + 63) / 64;
  const auto* const data = reinterpret_cast<const std::uint8_t*>(bytes.data());
  std::uint64_t blanks_before = 0;  // of the word before, for the gaps that begin in it
  std::uint64_t ends_before = 0;
  const auto read_word = [&](std::size_t w, const std::uint8_t* word)
      __attribute__((always_inline)) {
    const std::uint64_t controls = ControlsOf(word);
    const std::uint64_t blanks = BlanksOf(word);
    controls_[w] = controls;
    blanks_[w] = blanks;
    bool line_feeds_only = true;
    for (std::uint64_t bits = controls; bits != 0 && line_feeds_only; bits &= bits - 1) {
      line_feeds_only = word[std::countr_zero(bits)] == '\n';
    }
    if (!line_feeds_only) {
      respaced_[w] = ~std::uint64_t{0};
      blanks_before = blanks;
      ends_before =
          std::uint64_t{EndsSentence(word[62])} << 62 | std::uint64_t{EndsSentence(word[63])} << 63;
      return;
    }
    const std::uint64_t ends = EndsOf(word);
    const GapEdits<std::uint64_t> x =
        EditsOfGaps<spacing>(blanks, blanks << 1 | blanks_before >> 63,
                             blanks << 2 | blanks_before >> 62, ends << 2 | ends_before >> 62);
    respaced_[w] = x.add | x.drop | x.long_way;
    blanks_before = blanks;
    ends_before = ends;
  };
  // Whole words, then the last few bytes, padded to one.
  const std::size_t whole = size_ / 64;
  for (std::size_t w = 0; w < whole; ++w) read_word(w, data + w * 64);
  if (whole < words_) read_word(whole, Padded(data + whole * 64, size_ - whole * 64).data());
}

}  // namespace orato::fmt
