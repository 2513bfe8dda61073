// TextLine: an object that owns one text value, the buffer, and the few edits a line
// formatter needs on it. Plain layout: two tag bytes, then the buffer; no virtuals.
#pragma once

#include <cstdint>

#include "orato/textbuf/text.h"

namespace orato {

class TextLine {
 public:
  constexpr TextLine() noexcept = default;
  // The tags are free for whoever declares the object; nothing here reads them.
  constexpr TextLine(std::uint8_t tag1, std::uint8_t tag2) noexcept : tag1_(tag1), tag2_(tag2) {}

  constexpr const Text& Buf() const noexcept { return buf_; }
  constexpr std::uint8_t Tag1() const noexcept { return tag1_; }
  constexpr std::uint8_t Tag2() const noexcept { return tag2_; }

  // Removes the run of ch at the end of the buffer.
  void TrimEnd(std::uint8_t ch) noexcept {
    int n = buf_.Length();
    while (n > 0 && buf_.At(n) == ch) --n;
    buf_.SetLength(n);
  }
  // Removes the run of ch at the start of the buffer, then the run at its end.
  void TrimBoth(std::uint8_t ch) noexcept;
  // ReplaceFirst on the buffer.
  void ReplaceIn(Text find, Text repl) noexcept;
  // The buffer followed by t, cut to 255 bytes; t may be the buffer itself.
  void AppendText(const Text& t) noexcept { buf_ += t; }
  // SubText of the buffer; the buffer is unchanged.
  [[nodiscard]] Text Slice(std::uint8_t first, std::uint8_t last) const noexcept;

 protected:
  std::uint8_t tag1_ = 0;
  std::uint8_t tag2_ = 0;
  Text buf_;
};

}  // namespace orato
