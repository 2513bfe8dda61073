/*
 * Checks the escape sequences AppendSgrChange emits when the pen moves from one PC text attribute
 * to another, in sixteen-colour, true-colour and monochrome modes. The case loops append to an
 * empty string and compare it whole, so a redundant code fails just as a missing one does.
 * VgaColour and MonochromeLook are also checked directly.
 */
#include "orato/platform/terminal/sgr.h"

#include <gtest/gtest.h>

#include <string>

namespace orato::platform {
namespace {

struct SgrCase {
  // The attribute the terminal already has, or kUnknownPen, after which the sequence has to begin
  // with a reset.
  int pen;
  std::uint8_t attr;
  const char* sgr;
};

TEST(SgrTest, PcColoursBecomeAnsiCodes) {
  // The low four bits are the foreground, bits 4 to 6 the background and bit 7 blink, and PC
  // colours have red and blue swapped against ANSI. So 0xC5 is foreground 5 giving 35, background
  // 4 giving 41, and blink giving 5.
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
    AppendSgrChange(out, c.pen, c.attr, ColourMode::kIndexed16);
    // The cast makes the attribute print as a number, not as a character.
    EXPECT_EQ(out, c.sgr) << "pen " << c.pen << " attr " << static_cast<int>(c.attr);
  }
}

TEST(SgrTest, TrueColourSendsTheVgaValues) {
  // From pen 0x07 to 0x37 the foreground stays 7, so just background 3 is sent, as 0;170;170.
  const SgrCase cases[] = {
      {kUnknownPen, 0x06, "\x1b[0;38;2;170;85;0;48;2;0;0;0m"},  // brown is not dark yellow
      {kUnknownPen, 0x9F, "\x1b[0;38;2;255;255;255;48;2;0;0;170;5m"},
      {0x07, 0x0C, "\x1b[38;2;255;85;85m"},
      {0x07, 0x37, "\x1b[48;2;0;170;170m"},
      {0x0E, 0x0E, ""},
  };
  for (const SgrCase& c : cases) {
    std::string out;
    AppendSgrChange(out, c.pen, c.attr, ColourMode::kTrueColour);
    EXPECT_EQ(out, c.sgr) << "pen " << c.pen << " attr " << static_cast<int>(c.attr);
  }
  EXPECT_EQ(VgaColour(6), (Rgb{0xAA, 0x55, 0x00}));
  EXPECT_EQ(VgaColour(8), (Rgb{0x55, 0x55, 0x55}));
  EXPECT_EQ(VgaColour(14), (Rgb{0xFF, 0xFF, 0x55}));
}

// In a visible attribute bold comes from bit 3 and underline from a foreground whose low three
// bits are 1, so 0x09 has both while 0x0E is bold alone.
TEST(SgrTest, MonochromeShowsAttributesAsAMonochromeAdapterDoes) {
  struct LookCase {
    std::uint8_t attr;
    MonoLook look;
  };
  // blank, bold, underline, reverse, blink
  const LookCase looks[] = {
      {0x07, {false, false, false, false, false}}, {0x0F, {false, true, false, false, false}},
      {0x01, {false, false, true, false, false}},  {0x09, {false, true, true, false, false}},
      {0x70, {false, false, false, true, false}},  {0xF0, {false, false, false, true, true}},
      {0x87, {false, false, false, false, true}},  {0x0E, {false, true, false, false, false}},
      {0x1E, {false, true, false, false, false}},  // a colour background counts as black
      {0x71, {false, false, false, true, false}},  // no underline in reverse
      {0x00, {true, false, false, false, false}},  {0x08, {true, false, false, false, false}},
      {0x80, {true, false, false, false, false}},  {0x88, {true, false, false, false, false}},
      {0x40, {true, false, false, false, false}},
  };
  for (const LookCase& c : looks) {
    EXPECT_EQ(MonochromeLook(c.attr), c.look) << static_cast<int>(c.attr);
  }
  // Leaving a look takes its own off codes: 0x09 to 0x70 drops bold with 22 and underline with 24
  // before 7 turns reverse on.
  const SgrCase cases[] = {
      {kUnknownPen, 0x07, "\x1b[0m"},
      {kUnknownPen, 0x89, "\x1b[0;1;4;5m"},
      {kUnknownPen, 0x70, "\x1b[0;7m"},
      {0x07, 0x0F, "\x1b[1m"},
      {0x0F, 0x0E, ""},  // both high intensity
      {0x09, 0x70, "\x1b[22;24;7m"},
      {0xF0, 0x00, "\x1b[25;27m"},
  };
  for (const SgrCase& c : cases) {
    std::string out;
    AppendSgrChange(out, c.pen, c.attr, ColourMode::kMonochrome);
    EXPECT_EQ(out, c.sgr) << "pen " << c.pen << " attr " << static_cast<int>(c.attr);
  }
}

}  // namespace
}  // namespace orato::platform
