#include "orato/textbuf/text_line.h"

#include "orato/textbuf/text_functions.h"

namespace orato {

// In place: the same result as StripTrail and StripLead, without the copies.
void TextLine::TrimBoth(std::uint8_t ch) noexcept {
  int lead = 0;
  while (lead < buf_.Length() && buf_.At(lead + 1) == ch) ++lead;
  buf_.Delete(1, lead);
  TrimEnd(ch);
}

void TextLine::ReplaceIn(Text find, Text repl) noexcept {
  ReplaceFirst(buf_, find, repl);
}

Text TextLine::Slice(std::uint8_t first, std::uint8_t last) const noexcept {
  return SubText(buf_, first, last);
}

}  // namespace orato
