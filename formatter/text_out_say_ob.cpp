#include "formatter/text_out_say_ob.h"

#include <cstring>

namespace orato {

void TextOutSayOb::PutIndented(Text text) {
  pending_indent_ = indent_ > 1 ? indent_ - 1 : 0;
  PutLine(text);
}

void TextOutSayOb::PutLine(Text text) {
  const std::uint8_t* p = text.Bytes();
  const std::uint8_t* const end = p + text.Length();
  char* out = line_;
  const int indent = pending_indent_;
  pending_indent_ = 0;
  bool started = false;             // the indent is written
  std::uint8_t shown = kPlainAttr;  // what the terminal shows, in kAnsi
  while (p < end) {
    const auto* marker = static_cast<const std::uint8_t*>(std::memchr(p, kMarker, end - p));
    const std::uint8_t* run_end = marker ? marker : end;
    if (run_end > p) {
      if (!started) {
        std::memset(out, ' ', indent);
        out += indent;
        started = true;
      }
      if (attr_output_ == AttrOutput::kAnsi && run_attr_ != shown) {
        out += AppendSgr(run_attr_, out);
        shown = run_attr_;
      }
      std::memcpy(out, p, run_end - p);
      out += run_end - p;
    }
    if (!marker) break;
    // A marker cut off from its attribute byte, at the very end, changes nothing.
    if (marker + 1 < end) run_attr_ = marker[1];
    p = marker + 2;
  }
  if (shown != kPlainAttr) {
    std::memcpy(out, kSgrReset, kSgrResetBytes);
    out += kSgrResetBytes;
  }
  *out++ = '\n';
  Write(line_, static_cast<std::size_t>(out - line_));
}

}  // namespace orato
