#include "orato/formatter/text_out_say_ob.h"

#include <cstring>

#include "orato/formatter/byte_scan.h"

namespace orato {

void TextOutSayOb::PutIndented(Text text) {
  pending_indent_ = indent_ > 1 ? indent_ - 1 : 0;
  PutLine(text);
}

void TextOutSayOb::PutLine(Text text) {
  Write(line_, RenderLine(text, line_));
}

std::size_t TextOutSayOb::RenderLine(const Text& text, char* const line) noexcept {
  const std::uint8_t* const bytes = text.Bytes();
  const int length = text.Length();
  // Runs go in blocks of 16, searched for the next marker as they are copied, where the
  // text has the bytes to read past them.
  const bool blocks = length <= Text::kCapacity - kBlockBytes;
  char* out = line;
  const int indent = pending_indent_;
  pending_indent_ = 0;
  bool started = false;             // the indent is written
  std::uint8_t shown = kPlainAttr;  // what the terminal shows, in kAnsi
  for (int p = 0; p < length;) {
    int marker = p;
    if (bytes[p] != kMarker) {
      if (!started) {
        if (indent > 0) std::memset(out, ' ', static_cast<std::size_t>(indent));
        out += indent;
        started = true;
      }
      if (attr_output_ == AttrOutput::kAnsi && run_attr_ != shown) {
        out += WriteSgrFromReset(run_attr_, out);
        shown = run_attr_;
      }
      auto* to = reinterpret_cast<std::uint8_t*>(out);
      if (blocks) {
        marker = CopyToByte(to, bytes, p, length, kMarker);
      } else {
        marker = FindByte(bytes, p, length, kMarker);
        std::memcpy(to, bytes + p, static_cast<std::size_t>((marker >= 0 ? marker : length) - p));
      }
      out += (marker >= 0 ? marker : length) - p;
    }
    if (marker < 0) break;
    // A marker cut off from its attribute byte, at the very end, changes nothing.
    if (marker + 1 < length) run_attr_ = bytes[marker + 1];
    p = marker + 2;
  }
  if (shown != kPlainAttr) {
    std::memcpy(out, kSgrReset, kSgrResetBytes);
    out += kSgrResetBytes;
  }
  *out++ = '\n';
  return static_cast<std::size_t>(out - line);
}

}  // namespace orato
