// Attribute codes inside texts and the two output operations that write a line.
#include "orato/console/screen_services.h"
#include "orato/formatter/effective_width.h"
#include "orato/formatter/say_ob.h"

namespace orato {
namespace {

int FirstMarker(const Text& text) noexcept {
  for (int i = 1; i <= text.Length(); ++i)
    if (text.At(i) == SayOb::kMarker) return i;
  return 0;
}

}  // namespace

Text SayOb::AttrStr(const Text& text, std::uint8_t attr) const noexcept {
  Text result = Text::Char(kMarker);
  result += Text::Char(attr);
  result += text;
  result += Text::Char(kMarker);
  result += Text::Char(attr_);
  return result;
}

std::uint8_t SayOb::EffectiveWidth(const Text& text) const noexcept {
  return EffectiveWidthOf(text, width_);
}

void SayOb::PutLine(Text text) {
  const int p = FirstMarker(text);
  if (p == 0) {
    WriteAt(text, CursorRow(), CursorCol(), run_attr_);
    EndLine();
    return;
  }
  WriteAt(text.Copy(1, p - 1), CursorRow(), CursorCol(), run_attr_);
  MoveCursor(CursorCol() + (p - 1), CursorRow());
  // A marker cut off from its attribute byte at the end of a text changes nothing.
  if (p < text.Length()) run_attr_ = text.At(p + 1);
  text.Delete(1, p + 1);
  PutLine(text);
}

void SayOb::PutIndented(Text text) {
  MoveCursor(indent_, CursorRow());
  PutLine(text);
}

}  // namespace orato
