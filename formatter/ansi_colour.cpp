#include "orato/formatter/ansi_colour.h"

namespace orato {

std::size_t WriteSgrFromReset(std::uint8_t attr, char* out) noexcept {
  using namespace platform;
  SgrWriter sgr(out);
  sgr.Add(kSgrResetCode);  // from a known state, whatever was set before
  if (Foreground(attr) != Foreground(kPlainAttr)) sgr.Add(SgrForeground(Foreground(attr)));
  if (Background(attr) != Background(kPlainAttr)) sgr.Add(SgrBackground(Background(attr)));
  if (Blinks(attr)) sgr.Add(kSgrBlink);
  return sgr.Finish();
}

}  // namespace orato
