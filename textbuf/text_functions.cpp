#include "orato/textbuf/text_functions.h"

#include "orato/textbuf/case_folding.h"

namespace orato {

Text StripLead(Text s, std::uint8_t ch) noexcept {
  int n = 0;
  while (n < s.Length() && s.At(n + 1) == ch) ++n;
  s.Delete(1, n);
  return s;
}

Text StripTrail(Text s, std::uint8_t ch) noexcept {
  int n = s.Length();
  while (n > 0 && s.At(n) == ch) --n;
  s.SetLength(n);
  return s;
}

Text SubText(const Text& s, std::uint8_t first, std::uint8_t last) noexcept {
  // Wider than a byte, so that last 255 still counts through position 255.
  const int count = last + 1 - first;
  if (count <= 0 || first > s.Length()) return Text();
  return s.Copy(first, count);
}

void ReplaceFirst(Text& s, Text find, Text repl) noexcept {
  // Folding maps byte to byte, so a position in the folded copy is one in s.
  const int p = Pos(FoldToUpper(find), FoldToUpper(s));
  if (p == 0) return;
  s.Delete(p, find.Length());
  s.Insert(repl, p);
}

}  // namespace orato
