// Appending running text, cutting full lines out of the buffer, and paragraphs. The
// plain rules of the effective width and of CutLine are in
// tests/formatter/reference_rules.cpp; bench/formatter_bench.cpp times the whole road of
// a piece, a word or a line at a time.
#include <bit>
#include <cstring>

#include "orato/formatter/byte_scan.h"
#include "orato/formatter/effective_width.h"
#include "orato/formatter/paragraph_indent.h"
#include "orato/formatter/say_ob.h"
#include "orato/textbuf/text_functions.h"

namespace orato {
namespace {

constexpr std::uint8_t kBlank = ' ';
constexpr Text kIndent = "     ";
constexpr Text kNewMark = "@NEW";

// Appends one byte if there is room.
void PutByte(Text& t, std::uint8_t b) noexcept {
  if (t.Length() == Text::kCapacity) return;
  t.Bytes()[t.Length()] = b;
  t.SetLength(t.Length() + 1);
}

// The text holds the mark "@NEW", capitals as written.
bool HoldsNewMark(const Text& t) noexcept {
  const std::uint8_t* const bytes = t.Bytes();
  const int length = t.Length();
  for (int block = 0; block < length; block += kBlockBytes) {
    for (unsigned at = TextByteMask(bytes, block, length, '@'); at != 0; at &= at - 1) {
      const int p = block + std::countr_zero(at);
      if (p + 4 <= length && std::memcmp(bytes + p, kNewMark.Bytes(), 4) == 0) return true;
    }
  }
  return false;
}

// The end of the bytes from index from up to length once their trailing blanks are gone.
// A 0x20 right after a marker is a code's attribute byte, a colour, as for the breaks.
int EndWithoutBlanks(const std::uint8_t* bytes, int from, int length) noexcept {
  int end = length;
  while (end > from && bytes[end - 1] == kBlank && !(end >= 2 && bytes[end - 2] == SayOb::kMarker))
    --end;
  return end;
}

bool IsBlank(const Text& t) noexcept {
  for (int p = 1; p <= t.Length(); ++p)
    if (t.At(p) != kBlank) return false;
  return true;
}

}  // namespace

inline std::uint8_t SayOb::BufferWidth() noexcept {
  if (buf_.Length() != left_length_ || counted_width_ != width_ || counted_next_ > buf_.Length())
    ForgetCount();
  CodeCount count{counted_width_, counted_codes_, counted_next_};
  count.CountOn(buf_);
  counted_codes_ = count.codes;
  counted_next_ = count.next;
  return count.Width();
}

void SayOb::FeedText(const Text& text) {
  Join(text);
  Flush();
}

void SayOb::Join(const Text& text) {
  if (&text == &buf_) {  // the buffer changes before the text is appended
    const Text copy = text;
    Join(copy);
    return;
  }
  // Into the buffer: the same as appending the join blanks and the piece (a code and the
  // text) and keeping the first 255 bytes.
  // What was counted of the buffer holds only if nothing but the formatter changed it.
  if (buf_.Length() != left_length_) ForgetCount();
  const int length = buf_.Length();
  int join = 0;
  if (length > 0) {
    // A code at the end is stepped over to find the last character.
    int k = length;
    if (k >= 2 && buf_.At(k - 1) == kMarker) k -= 2;
    join = k >= 1 && EndsSentence(buf_.At(k)) ? 2 : 1;
  }
  if (length + join + 2 + text.Length() <= Text::kCapacity - kBlockBytes) {
    // Everything fits, with room for copies in whole blocks.
    std::uint8_t* out = buf_.Bytes() + length;
    out[0] = kBlank;
    out[1] = kBlank;
    out += join;
    out[0] = kMarker;
    out[1] = attr_;
    CopyBlocks(out + 2, text.Bytes(), text.Length());
    buf_.SetLength(length + join + 2 + text.Length());
  } else {
    for (int i = 0; i < join; ++i) PutByte(buf_, kBlank);
    PutByte(buf_, kMarker);
    PutByte(buf_, attr_);
    AppendText(text);
  }
  buf_.SetLength(EndWithoutBlanks(buf_.Bytes(), 0, buf_.Length()));
  left_length_ = static_cast<std::uint8_t>(buf_.Length());
}

void SayOb::Flush() {
  // Ends once the buffer is within the width measured in the same step, even if it was
  // measured with codes that have just left with the line.
  for (;;) {
    // The effective width is never less than the width: no need to count codes below it.
    if (buf_.Length() <= width_) break;
    const std::uint8_t e = BufferWidth();
    if (buf_.Length() <= e) break;
    PutIndented(CutFirstLine(e, true));
    if (buf_.Length() <= e) break;
  }
}

int SayOb::CountedWidthBefore(int n) const noexcept {
  // The codes the count holds are the first ones of the buffer, and every code before the
  // cut is among them, so the line holds those of them that do not start at n or later.
  // Those start between n and where the count stopped, read code by code from n, which
  // must therefore not be a code's attribute byte.
  const std::uint8_t* const bytes = buf_.Bytes();
  if (n > 0 && bytes[n - 1] == kMarker) return -1;
  const int end = counted_next_ < buf_.Length() ? counted_next_ : buf_.Length();
  CodeCount count{counted_width_, counted_codes_};
  for (int p = n; p < end; ++p) {
    if (bytes[p] == kMarker) {
      --count.codes;
      ++p;
    }
  }
  return count.Width();
}

Text SayOb::CutLine(std::uint8_t e) {
  return CutFirstLine(e, false);
}

Text SayOb::CutFirstLine(std::uint8_t e, bool counted) {
  const int length = buf_.Length();
  const std::uint8_t* const bytes = buf_.Bytes();
  // A 0x20 right after a marker is the code's attribute byte, not a place to break.
  auto blank_at = [&](int q) {
    return q <= length && bytes[q - 1] == kBlank && (q == 1 || bytes[q - 2] != kMarker);
  };
  int q = e;
  const int below = LastBlankBefore(bytes, length, e);
  if (below >= 0) {
    q = below;
  } else {
    while (q > 0 && !blank_at(q)) --q;
  }
  if (q == 0) {
    q = e;  // no blank: cut in the middle of the word
  } else {
    while (q > 0 && blank_at(q)) --q;
  }
  // Slice (1, q), justified.
  Text line;
  const int n = q < length ? q : length;
  JustifyInto(bytes, n, counted && justify_ ? CountedWidthBefore(n) : -1, line);
  // TrimBoth of the rest, found before it moves to the front in one go.
  int rest = q + 1;
  while (rest <= length && bytes[rest - 1] == kBlank) ++rest;
  const int last = rest <= length ? EndWithoutBlanks(bytes, rest - 1, length) : length;
  const int kept = last - rest + 1;
  if (kept > 0) {
    std::uint8_t* const to = buf_.Bytes();
    // kept is never more than length; saying so keeps the compiler's bounds check quiet.
    if (length <= Text::kCapacity - kBlockBytes && kept <= Text::kCapacity - kBlockBytes) {
      MoveBlocksDown(to, to + rest - 1, kept);
    } else {
      std::memmove(to, to + rest - 1, static_cast<std::size_t>(kept));
    }
  }
  buf_.SetLength(kept > 0 ? kept : 0);
  ForgetCount();
  return line;
}

void SayOb::SayAfterMark(const Text& text) {
  if (StartsWithIndent(text)) SayLn(Text());
  FeedText(text);
}

void SayOb::Say(const Text& text) {
  // The mark's replacement needs a copy, and so does the buffer itself, which a paragraph
  // start empties.
  const bool marked = HoldsNewMark(text);
  if (!marked && &text != &buf_) {
    SayAfterMark(text);
    return;
  }
  Text copy = text;
  if (marked) ReplaceFirst(copy, kNewMark, kIndent);
  SayAfterMark(copy);
}

void SayOb::SayLn(const Text& text) {
  if (IsBlank(text)) {
    // The closing join, blanks and a code with nothing after them, is no text: the lines
    // are cut from what was pending before it, never because of it.
    Flush();
    Join(text);
  } else {
    FeedText(text);
  }
  const bool justify = justify_;
  justify_ = false;
  PutIndented(buf_);
  buf_.SetLength(0);
  ForgetCount();
  justify_ = justify;
}

void SayOb::SayPara(const Text& text) {
  Say(kIndent + StripLead(text, kBlank));
}

void SayOb::SayAttr(const Text& text, std::uint8_t attr) {
  Say(AttrStr(text, attr));
}

}  // namespace orato
