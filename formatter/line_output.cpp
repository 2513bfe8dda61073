// Attribute codes inside texts and the two output operations that write a line.
#include <algorithm>
#include <cstring>

#include "console/screen_services.h"
#include "formatter/say_ob.h"

namespace orato {
namespace {

int FirstMarker(const Text& text) noexcept {
  for (int i = 1; i <= text.Length(); ++i)
    if (text.At(i) == SayOb::kMarker) return i;
  return 0;
}

}  // namespace

Text SayOb::AttrStr(Text text, std::uint8_t attr) const noexcept {
  Text result = Text::Char(kMarker);
  result += Text::Char(attr);
  result += text;
  result += Text::Char(kMarker);
  result += Text::Char(attr_);
  return result;
}

std::uint8_t SayOb::EffectiveWidth(const Text& text) const noexcept {
  // At width 0 no line could ever leave the buffer, so it counts as 1. The count is kept
  // wider than a byte: where a byte would wrap, the whole text fits anyway.
  int w = width_ == 0 ? 1 : width_;
  // A code counts when its marker stands at or before both the end and the limit so far;
  // its attribute byte is skipped whatever it is.
  const std::uint8_t* bytes = text.Bytes();
  for (int from = 1;;) {
    const int to = std::min(text.Length(), w);
    if (from > to) break;
    const void* marker =
        std::memchr(bytes + from - 1, kMarker, static_cast<std::size_t>(to - from + 1));
    if (marker == nullptr) break;
    w += 2;
    from = static_cast<int>(static_cast<const std::uint8_t*>(marker) - bytes) + 3;
  }
  return static_cast<std::uint8_t>(std::min(w, Text::kCapacity));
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
