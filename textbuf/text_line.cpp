#include "textbuf/text_line.h"

#include "textbuf/text_functions.h"

namespace orato {

// In place: the same result as StripTrail and StripLead, without the copies.
void TextLine::TrimEnd(std::uint8_t ch) noexcept {
  int n = buf_.Length();
  while (n > 0 && buf_.At(n) == ch) --n;
  buf_.SetLength(n);
}

void TextLine::TrimBoth(std::uint8_t ch) noexcept {
  int lead = 0;
  while (lead < buf_.Length() && buf_.At(lead + 1) == ch) ++lead;
  buf_.Delete(1, lead);
  TrimEnd(ch);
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
