// Appending running text, cutting full lines out of the buffer, and paragraphs.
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

// The position of the last blank (a 0x20 not right after a marker) among positions e - 15
// to e of a text of length bytes; -1 when there is none, or when e lies past the text or
// too near its start, so that the caller looks byte by byte.
int LastBlankInBlock(const std::uint8_t* bytes, int length, int e) noexcept {
#ifdef __SSE2__
  if (e > length || e <= kBlockBytes) return -1;
  const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + e - kBlockBytes));
  auto blanks = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(' '))));
  const auto markers =
      static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
  blanks &= ~(markers << 1);
  // The byte before the block, for the block's first byte.
  if (bytes[e - kBlockBytes - 1] == SayOb::kMarker) blanks &= ~1u;
  if (blanks == 0) return -1;
  return e - kBlockBytes + 1 + (31 - std::countl_zero(blanks));
#else
  (void)bytes;
  (void)length;
  (void)e;
  return -1;
#endif
}

}  // namespace

void SayOb::FeedText(const Text& text) {
  if (&text == &buf_) {  // the buffer changes before the text is appended
    const Text copy = text;
    FeedText(copy);
    return;
  }
  // Byte by byte into the buffer: the same as appending the join blanks and the piece (a
  // code and the text) and keeping the first 255 bytes.
  if (!buf_.Empty()) {
    // A code at the end is stepped over to find the last character.
    int k = buf_.Length();
    if (k >= 2 && buf_.At(k - 1) == kMarker) k -= 2;
    PutByte(buf_, kBlank);
    if (k >= 1 && EndsSentence(buf_.At(k))) PutByte(buf_, kBlank);
  }
  PutByte(buf_, kMarker);
  PutByte(buf_, attr_);
  AppendText(text);
  TrimEnd(kBlank);
  // Ends once the buffer is within the width measured in the same step, even if it was
  // measured with codes that have just left with the line.
  for (;;) {
    // The effective width is never less than the width: no need to count codes below it.
    if (buf_.Length() <= width_) break;
    const std::uint8_t e = EffectiveWidthOf(buf_.Bytes(), buf_.Length(), width_);
    if (buf_.Length() <= e) break;
    PutIndented(CutLine(e));
    if (buf_.Length() <= e) break;
  }
}

Text SayOb::CutLine(std::uint8_t e) {
  const int length = buf_.Length();
  const std::uint8_t* const bytes = buf_.Bytes();
  // A 0x20 right after a marker is the code's attribute byte, not a place to break.
  auto blank_at = [&](int q) {
    return q <= length && bytes[q - 1] == kBlank && (q == 1 || bytes[q - 2] != kMarker);
  };
  int q = e;
  const int below = LastBlankInBlock(bytes, length, e);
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
  JustifyInto(bytes, q < length ? q : length, line);
  // TrimBoth of the rest, found before it moves to the front in one go.
  int rest = q + 1;
  while (rest <= length && bytes[rest - 1] == kBlank) ++rest;
  int last = length;
  while (last >= rest && bytes[last - 1] == kBlank) --last;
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
  return line;
}

void SayOb::Say(Text text) {
  if (text.View().find(kNewMark.View()) != std::string_view::npos) {
    ReplaceFirst(text, kNewMark, kIndent);
  }
  if (StartsWithIndent(text)) SayLn(Text());
  FeedText(text);
}

void SayOb::SayLn(Text text) {
  FeedText(text);
  const bool justify = justify_;
  justify_ = false;
  PutIndented(buf_);
  buf_.SetLength(0);
  justify_ = justify;
}

void SayOb::SayPara(Text text) {
  Say(kIndent + StripLead(text, kBlank));
}

void SayOb::SayAttr(Text text, std::uint8_t attr) {
  Say(AttrStr(text, attr));
}

}  // namespace orato
