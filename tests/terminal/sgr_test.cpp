#include "platform/terminal/sgr.h"

#include <gtest/gtest.h>

#include <string>

namespace orato::platform {
namespace {

struct SgrCase {
  int pen;
  std::uint8_t attr;
  const char* sgr;
};

TEST(SgrTest, PcColoursBecomeAnsiCodes) {
  const SgrCase cases[] = {
      {kUnknownPen, 0x07, "\x1b[0;37;40m"},
      {kUnknownPen, 0x01, "\x1b[0;34;40m"},  // blue: PC 1 is ANSI 4
      {kUnknownPen, 0x04, "\x1b[0;31;40m"},  // red: PC 4 is ANSI 1
      {kUnknownPen, 0x06, "\x1b[0;33;40m"},  // brown
      {kUnknownPen, 0x63, "\x1b[0;36;43m"},  // cyan on brown
      {kUnknownPen, 0x1E, "\x1b[0;93;44m"},  // yellow on blue
      {kUnknownPen, 0x08, "\x1b[0;90;40m"},
      {kUnknownPen, 0x8F, "\x1b[0;97;40;5m"},  // bit 7 blinks
      {kUnknownPen, 0xF0, "\x1b[0;30;47;5m"},  // background 8-15 is 0-7 with blink
      // From a known pen, only what differs.
      {0x07, 0x07, ""},
      {0x07, 0x0F, "\x1b[97m"},
      {0x07, 0x17, "\x1b[44m"},
      {0x87, 0x07, "\x1b[25m"},
      {0x07, 0xC5, "\x1b[35;41;5m"},
  };
  for (const SgrCase& c : cases) {
    std::string out;
    AppendSgr(out, c.pen, c.attr, ColourMode::kIndexed16);
    EXPECT_EQ(out, c.sgr) << "pen " << c.pen << " attr " << static_cast<int>(c.attr);
  }
}

}  // namespace
}  // namespace orato::platform
