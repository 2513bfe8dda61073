#include "textbuf/text_line.h"

#include "textbuf/text_functions.h"

namespace orato {

void TextLine::TrimEnd(std::uint8_t ch) noexcept {
  buf_ = StripTrail(buf_, ch);
}

void TextLine::TrimBoth(std::uint8_t ch) noexcept {
  buf_ = StripTrail(StripLead(buf_, ch), ch);
}

void TextLine::ReplaceIn(Text find, Text repl) noexcept {
  ReplaceFirst(buf_, find, repl);
}

void TextLine::AppendText(Text t) noexcept {
  buf_ += t;
}

Text TextLine::Slice(std::uint8_t first, std::uint8_t last) const noexcept {
  return SubText(buf_, first, last);
}

}  // namespace orato
