// One pass over a stretch of input that finds, for all its lines at once, their control
// bytes (the line ends among them) and, where there are no others, the gaps that the
// sentence spacing would change: a line without any, as most are, then goes on without
// being looked at byte by byte again.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "orato/flow/flow.h"

namespace orato::fmt {

class LineScan {
 public:
  // The most bytes one Read looks at.
  static constexpr std::size_t kBytes = 8192;

  explicit LineScan(SentenceSpacing spacing);

  // Reads the first kBytes of bytes at most; the bytes must stay until the next Read.
  void Read(std::string_view bytes);
  std::size_t Size() const noexcept { return size_; }

  // The bytes below 0x20 (line feeds, tabs, form feeds, ESC...) among bytes 64 w to
  // 64 w + 63 of those read: bit i for byte 64 w + i.
  std::size_t Words() const noexcept { return words_; }
  std::uint64_t Controls(std::size_t w) const noexcept { return controls_[w]; }

  // The blanks that line, a part of the bytes read, begins with.
  std::size_t LeadingBlanks(std::string_view line) const noexcept {
    const auto from = static_cast<std::size_t>(line.data() - data_);
    const std::size_t to = from + line.size();
    for (std::size_t at = from; at < to; at = (at / 64 + 1) * 64) {
      const std::uint64_t others = ~blanks_[at / 64] >> (at % 64);  // from at on
      if (others != 0)
        return std::min(at + static_cast<std::size_t>(std::countr_zero(others)), to) - from;
    }
    return line.size();
  }

  // Whether the blanks of text, a part of the bytes read without control bytes that begins
  // and ends with a byte that is no blank, stand as the spacing wants them, so that
  // WordSpacer would leave it as it is.
  // A text in a 64-byte block that also holds a control byte other than its line end is
  // not: WordSpacer looks.
  bool Spaced(std::string_view text) const noexcept {
    const auto from = static_cast<std::size_t>(text.data() - data_) + 1;
    const std::size_t to = from - 1 + text.size();
    if (from >= to) return true;
    const std::size_t first = from / 64;
    const std::size_t last = (to - 1) / 64;
    const std::uint64_t head = ~std::uint64_t{0} << (from % 64);
    const std::uint64_t tail = ~std::uint64_t{0} >> (63 - (to - 1) % 64);
    if (first == last) return (respaced_[first] & head & tail) == 0;
    std::uint64_t any = (respaced_[first] & head) | (respaced_[last] & tail);
    for (std::size_t w = first + 1; w < last; ++w) any |= respaced_[w];
    return any == 0;
  }

 private:
  template <SentenceSpacing spacing>
  void ReadAs(std::string_view bytes);

  SentenceSpacing spacing_;
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t words_ = 0;
  std::vector<std::uint64_t> controls_;
  std::vector<std::uint64_t> blanks_;  // bit i of word w: byte 64 w + i is a blank
  // Bit i of word w: the spacing changes the gap at byte 64 w + i, or that word holds a
  // control byte other than a line feed (every bit).
  std::vector<std::uint64_t> respaced_;
};

}  // namespace orato::fmt
