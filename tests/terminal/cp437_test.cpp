/*
 * Checks the code page 437 mapping in both directions: chosen bytes against their UTF-8 text, then
 * bytes 1 to 255 to code points and back.
 */
#include "platform/terminal/cp437.h"

#include <gtest/gtest.h>

#include <set>

namespace orato::platform {
namespace {

TEST(Cp437Test, ShowsControlBytesAsGlyphsAndTheCodePageAbove) {
  struct Glyph {
    std::uint8_t byte;
    const char* utf8;
  };
  const Glyph glyphs[] = {{0x00, " "},      {0x01, "\u263A"}, {0x07, "\u2022"}, {0x0D, "\u266A"},
                          {0x10, "\u25BA"}, {0x1B, "\u2190"}, {0x1F, "\u25BC"}, {0x20, " "},
                          {0x41, "A"},      {0x7E, "~"},      {0x7F, "\u2302"}, {0x80, "\u00C7"},
                          {0x9E, "\u20A7"}, {0xB0, "\u2591"}, {0xC9, "\u2554"}, {0xDB, "\u2588"},
                          {0xE1, "\u00DF"}, {0xE6, "\u00B5"}, {0xFE, "\u25A0"}, {0xFF, "\u00A0"}};
  for (const Glyph& g : glyphs) EXPECT_EQ(Cp437Utf8(g.byte), g.utf8) << static_cast<int>(g.byte);
}

TEST(Cp437Test, EveryGlyphLeadsBackToItsByte) {
  std::set<char32_t> seen;
  // Byte 0 is left out: it shows as a space, as 0x20 does, so it has no glyph of its own to lead
  // back from.
  for (int b = 1; b < 256; ++b) {
    const char32_t cp = Cp437CodePoint(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(seen.insert(cp).second) << "byte " << b << " repeats a glyph";
    EXPECT_EQ(Cp437FromCodePoint(cp), b);
  }
  // The euro sign is not in the code page, and the answer is nothing rather than a substitute.
  EXPECT_EQ(Cp437FromCodePoint(U'\u20AC'), std::nullopt);
  EXPECT_EQ(Cp437FromCodePoint(0), std::nullopt);
}

}  // namespace
}  // namespace orato::platform
