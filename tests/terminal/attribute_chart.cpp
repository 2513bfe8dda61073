#include "tests/terminal/attribute_chart.h"

namespace orato::testing {

golden::Screen AttributeChart() {
  golden::Screen s;
  s.cells.fill({' ', 0x07});
  // A capital, a small letter, a full block, a face and a blank in each attribute.
  constexpr std::uint8_t kSample[5] = {'A', 'g', 0xDB, 0x01, ' '};
  for (int attr = 0; attr < 256; ++attr) {
    for (int i = 0; i < 5; ++i) {
      s.At(attr / 16 + 1, (attr % 16) * 5 + i + 1) = {kSample[i], static_cast<std::uint8_t>(attr)};
    }
  }
  for (int ch = 0; ch < 256; ++ch)
    s.At(18 + ch / 64, ch % 64 + 1).ch = static_cast<std::uint8_t>(ch);
  s.cursor_row = 25;
  s.cursor_col = 1;
  s.cursor_visible = false;
  return s;
}

}  // namespace orato::testing
