// Appending running text, cutting full lines out of the buffer, and paragraphs.
#include "formatter/effective_width.h"
#include "formatter/paragraph_indent.h"
#include "formatter/say_ob.h"
#include "textbuf/text_functions.h"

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
  // A 0x20 right after a marker is the code's attribute byte, not a place to break.
  auto blank_at = [this](int q) {
    return q <= buf_.Length() && buf_.At(q) == kBlank && (q == 1 || buf_.At(q - 1) != kMarker);
  };
  int q = e;
  while (q > 0 && !blank_at(q)) --q;
  if (q == 0) {
    q = e;  // no blank: cut in the middle of the word
  } else {
    while (q > 0 && blank_at(q)) --q;
  }
  // Slice (1, q), justified.
  Text line;
  JustifyInto(buf_.Bytes(), q, line);
  // The rest after its leading blanks moves to the front in one go: TrimBoth of the rest.
  int rest = q + 1;
  while (rest <= buf_.Length() && buf_.At(rest) == kBlank) ++rest;
  buf_.Delete(1, rest - 1);
  TrimEnd(kBlank);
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
