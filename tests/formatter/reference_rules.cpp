/*
 * Works out, with simple loops over 1-based bytes, the lines and the buffer that tests expect of
 * the formatter. Feeding joins a piece to the buffer, then measures the effective width and cuts
 * off a line until the rest fits; each cut line goes through justification, which measures the
 * width again on every pass. The buffer and the direction belong to the caller and are changed in
 * place, so calls must follow in the order of the text.
 */
#include "tests/formatter/reference_rules.h"

#include "orato/textbuf/text_functions.h"

namespace orato::testing {
namespace {

constexpr std::uint8_t kBlank = ' ';
constexpr std::uint8_t kMarker = 0;

int BlanksFrom(const Text& t, int first) {
  int n = 0;
  for (int p = first; p <= t.Length(); ++p) n += t.At(p) == kBlank;
  return n;
}

}  // namespace

bool IsCodeAttribute(const Text& t, int pos) {
  return pos > 1 && t.At(pos - 1) == kMarker;
}

void ReferenceTrimEnd(Text& t) {
  while (!t.Empty() && t.At(t.Length()) == kBlank && !IsCodeAttribute(t, t.Length()))
    t.SetLength(t.Length() - 1);
}

int ReferenceEffectiveWidth(const Text& line, int width) {
  int w = width == 0 ? 1 : width;
  if (line.Empty()) return w;
  int i = 0;
  do {
    ++i;
    if (line.At(i) == kMarker) {
      w += 2;
      ++i;
    }
  } while (i < line.Length() && i < w);
  return w < Text::kCapacity ? w : Text::kCapacity;
}

Text ReferenceJustify(Text line, int width, bool justify, bool& forward) {
  int fruitless = 0;
  for (;;) {
    const int w = ReferenceEffectiveWidth(line, width);
    if (line.Length() >= w || !justify) return line;
    const int indent_at = Pos("     ", line);
    const int start = indent_at >= 1 && indent_at <= 3 ? 5 : 0;
    const int first = start > 1 ? start : 1;
    const int g = BlanksFrom(line, first);
    const int n = w - line.Length();
    int ins = 0;
    int seen = 0;
    if (forward) {
      for (int p = start + 1; p <= line.Length(); ++p) {
        if (line.At(p) != kBlank) continue;
        // The first blank of a pass gets nothing, as seen is still 0. With n = 3 and g = 4 the
        // next three blanks pass 3 > 0, 6 > 4 and 9 > 8 and are doubled.
        if (seen * n > ins * g) {
          line.Insert(Text::Char(kBlank), p);
          ++ins;
          // Steps over the blank just met, which the insertion moved up by one, or it would be
          // counted twice.
          ++p;
        }
        ++seen;
      }
    } else {
      for (int p = line.Length() - 1; p >= first; --p) {
        if (line.At(p) != kBlank) continue;
        if (seen * n > ins * g) {
          line.Insert(Text::Char(kBlank), p);
          ++ins;
        }
        ++seen;
      }
    }
    forward = !forward;
    fruitless = ins == 0 ? fruitless + 1 : 0;
    // A line with a single gap gains nothing in either direction and would loop for ever without
    // this stop.
    if (fruitless == 2 || line.Length() >= w) return line;
  }
}

Text ReferenceCutLine(Text& buf, int e, int width, bool justify, bool& forward) {
  // A 0x20 right after a marker is a code's attribute byte, not a blank to break at.
  auto blank_at = [&buf](int q) {
    return q <= buf.Length() && buf.At(q) == kBlank && (q == 1 || buf.At(q - 1) != kMarker);
  };
  int q = e;
  while (q > 0 && !blank_at(q)) --q;
  if (q == 0) {
    q = e;
  } else {
    while (q > 0 && blank_at(q)) --q;
  }
  const Text line = ReferenceJustify(buf.Copy(1, q), width, justify, forward);
  buf = buf.Copy(q + 1, Text::kCapacity);
  while (!buf.Empty() && buf.At(1) == kBlank) buf = buf.Copy(2, Text::kCapacity);
  ReferenceTrimEnd(buf);
  return line;
}

void ReferenceFeed(Text& buf, const Text& piece, std::uint8_t attr, int width, bool justify,
                   bool& forward, std::vector<Text>& lines) {
  int join = 0;
  if (!buf.Empty()) {
    int k = buf.Length();
    if (k >= 2 && buf.At(k - 1) == kMarker) k -= 2;  // a code at the end is stepped over
    join = k >= 1 && EndsSentence(buf.At(k)) ? 2 : 1;
  }
  for (int i = 0; i < join; ++i) buf += Text::Char(kBlank);
  buf += Text::Char(kMarker);
  buf += Text::Char(attr);
  buf += piece;
  ReferenceTrimEnd(buf);
  // Each line cut at the effective width measured before it.
  for (;;) {
    if (buf.Length() <= width) return;
    const int e = ReferenceEffectiveWidth(buf, width);
    if (buf.Length() <= e) return;
    lines.push_back(ReferenceCutLine(buf, e, width, justify, forward));
    // e is the limit from before the cut, so the rest may stay although it is over its own limit:
    // at width 10, 13 bytes with one code stay under an e of 14, though measured anew they would
    // get 12.
    if (buf.Length() <= e) return;
  }
}

}  // namespace orato::testing
