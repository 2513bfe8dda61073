#include "platform/terminal/sgr.h"

namespace orato::platform {
namespace {

void AppendCode(std::string& out, bool& first, int code) {
  out += first ? "\x1b[" : ";";
  out += std::to_string(code);
  first = false;
}

}  // namespace

void AppendSgr(std::string& out, int pen, std::uint8_t attr, ColourMode /*mode*/) {
  if (pen == attr) return;
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  const bool blink = (attr & 0x80) != 0;
  const bool known = pen != kUnknownPen;
  bool first = true;
  if (!known) AppendCode(out, first, 0);
  if (!known || (pen & 0x0F) != fg) {
    AppendCode(out, first, ((fg & 0x08) != 0 ? 90 : 30) + AnsiColour(fg & 0x07));
  }
  if (!known || ((pen >> 4) & 0x07) != bg) AppendCode(out, first, 40 + AnsiColour(bg));
  if (!known ? blink : ((pen & 0x80) != 0) != blink) AppendCode(out, first, blink ? 5 : 25);
  out += 'm';
}

}  // namespace orato::platform
