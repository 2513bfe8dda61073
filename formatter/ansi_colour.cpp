#include "orato/formatter/ansi_colour.h"

namespace orato {

std::size_t AppendSgr(std::uint8_t attr, char* out) noexcept {
  char* p = out;
  *p++ = '\x1b';
  *p++ = '[';
  *p++ = '0';  // from a known state, whatever was set before
  const int fg = attr & 0x0F;
  const int bg = (attr >> 4) & 0x07;
  if (fg != (kPlainAttr & 0x0F)) {
    *p++ = ';';
    *p++ = fg >= 8 ? '9' : '3';
    *p++ = static_cast<char>('0' + PcToAnsiColour(fg & 7));
  }
  if (bg != ((kPlainAttr >> 4) & 0x07)) {
    *p++ = ';';
    *p++ = '4';
    *p++ = static_cast<char>('0' + PcToAnsiColour(bg));
  }
  if (attr & 0x80) {
    *p++ = ';';
    *p++ = '5';
  }
  *p++ = 'm';
  return static_cast<std::size_t>(p - out);
}

}  // namespace orato
