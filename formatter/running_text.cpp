// Appending running text, cutting full lines out of the buffer, and paragraphs.
#include "formatter/say_ob.h"
#include "textbuf/text_functions.h"

namespace orato {
namespace {

constexpr std::uint8_t kBlank = ' ';
constexpr Text kIndent = "     ";
constexpr Text kNewMark = "@NEW";

}  // namespace

void SayOb::FeedText(Text text) {
  Text piece = Text::Char(kMarker);
  piece += Text::Char(attr_);
  piece += text;
  if (buf_.Empty()) {
    buf_ = piece;
  } else {
    // A code at the end is stepped over to find the last character.
    int k = buf_.Length();
    if (k >= 2 && buf_.At(k - 1) == kMarker) k -= 2;
    Text join = k >= 1 && EndsSentence(buf_.At(k)) ? Text("  ") : Text(" ");
    join += piece;
    AppendText(join);
  }
  TrimEnd(kBlank);
  // Ends once the buffer is within the width measured in the same step, even if it was
  // measured with codes that have just left with the line.
  for (;;) {
    const std::uint8_t e = EffectiveWidth(buf_);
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
  Text line = Justify(Slice(1, static_cast<std::uint8_t>(q)));
  buf_ = buf_.Copy(q + 1, Text::kCapacity);
  TrimBoth(kBlank);
  return line;
}

void SayOb::Say(Text text) {
  if (Pos(kNewMark, text) > 0) ReplaceFirst(text, kNewMark, kIndent);
  // Position 3 is where the indent stands behind a code.
  const int p = Pos(kIndent, text);
  if (p >= 1 && p <= 3) SayLn(Text());
  FeedText(text);
}

void SayOb::SayLn(Text text) {
  FeedText(text);
  const bool justify = justify_;
  justify_ = false;
  PutIndented(buf_);
  buf_ = Text();
  justify_ = justify;
}

void SayOb::SayPara(Text text) {
  Say(kIndent + StripLead(text, kBlank));
}

void SayOb::SayAttr(Text text, std::uint8_t attr) {
  Say(AttrStr(text, attr));
}

}  // namespace orato
