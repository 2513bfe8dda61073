/*
 * Checks the mapping between code page 437 bytes and Unicode in both directions, and its reduction
 * to ASCII. Hand-written tables give the expected glyphs for a sample and for the control bytes,
 * while two tests get theirs through FromPython from python3's own codec and Unicode names. Those
 * two need python3 to run, and fail on the number of pairs that came back when it does not.
 */
#include "orato/platform/cp437.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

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
  // Byte 0 is left out because it shows as a blank just as 0x20 does, so it would repeat a glyph
  // and could not lead back to itself.
  for (int b = 1; b < 256; ++b) {
    const char32_t cp = Cp437CodePoint(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(seen.insert(cp).second) << "byte " << b << " repeats a glyph";
    EXPECT_EQ(Cp437FromCodePoint(cp), b);
  }
  // The euro sign is not in the code page, and code point 0 gives nothing although byte 0 exists,
  // since that byte shows as a blank.
  EXPECT_EQ(Cp437FromCodePoint(U'\u20AC'), std::nullopt);
  EXPECT_EQ(Cp437FromCodePoint(0), std::nullopt);
}

// Lines of "byte value" that a python3 program prints.
std::map<int, long> FromPython(const char* program) {
  std::map<int, long> out;
  // The program stands between single quotes for the shell, so it must contain none itself; its
  // Python strings use double quotes.
  const std::string command = std::string("python3 -c '") + program + "'";
  FILE* p = popen(command.c_str(), "r");
  // An empty map makes the callers' size checks fail, so a shell that cannot start is not taken
  // for a match.
  if (p == nullptr) return out;
  int byte = 0;
  long value = 0;
  while (std::fscanf(p, "%d %ld", &byte, &value) == 2) out[byte] = value;
  pclose(p);
  return out;
}

TEST(Cp437Test, MatchesPythonsCodecFor0x20To0x7EAnd0x80To0xFF) {
  const auto codec = FromPython(
      "for b in list(range(0x20, 0x7F)) + list(range(0x80, 0x100)):\n"
      "  print(b, ord(bytes([b]).decode(\"cp437\")))");
  // 0x20 to 0x7E are 95 bytes and 0x80 to 0xFF are 128; a short answer stops here instead of
  // passing on fewer comparisons.
  ASSERT_EQ(codec.size(), 95u + 128u) << "python3 did not run";
  for (const auto& [byte, cp] : codec) {
    EXPECT_EQ(static_cast<long>(Cp437CodePoint(static_cast<std::uint8_t>(byte))), cp) << byte;
  }
}

TEST(Cp437Test, ControlBytesShowThePcsGraphicGlyphs) {
  // Written out by hand because Python's codec decodes these bytes to control characters, not
  // glyphs. Entry b - 1 belongs to byte b: 0x01 is entry 0, U+263A, and 0x1F is entry 30, U+25BC.
  const char32_t pc_glyphs[] = {0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022, 0x25D8,
                                0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C, 0x25BA,
                                0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8, 0x2191,
                                0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC};
  for (int b = 0x01; b <= 0x1F; ++b) {
    EXPECT_EQ(Cp437CodePoint(static_cast<std::uint8_t>(b)), pc_glyphs[b - 1]) << b;
  }
  EXPECT_EQ(Cp437CodePoint(0x7F), U'\u2302');
}

TEST(Cp437Test, AsciiLookAlikesArePrintableAndKeepLettersAndLines) {
  for (int b = 0; b < 256; ++b) {
    const char c = Cp437Ascii(static_cast<std::uint8_t>(b));
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << b;
    if (b >= 0x20 && b < 0x7F) {
      EXPECT_EQ(c, b);
    }
  }
  // An accented letter is its base letter; a box line is - = | or +.
  const auto want = FromPython(
      "import unicodedata as u\n"
      "for b in range(0x80, 0x100):\n"
      "  c = bytes([b]).decode(\"cp437\"); n = u.name(c, \"\"); d = u.normalize(\"NFD\", c)[0]\n"
      "  if d != c and d.isascii(): print(b, ord(d))\n"
      "  elif n.startswith(\"BOX DRAWINGS\"):\n"
      "    w = n.split()\n"
      "    line = len(w) == 4 and w[3] in (\"HORIZONTAL\", \"VERTICAL\")\n"
      "    h = \"=\" if w[2] == \"DOUBLE\" else \"-\"\n"
      "    print(b, ord((h if w[3] == \"HORIZONTAL\" else \"|\") if line else \"+\"))");
  ASSERT_GT(want.size(), 60u) << "python3 did not run";
  for (const auto& [byte, ascii] : want) {
    EXPECT_EQ(Cp437Ascii(static_cast<std::uint8_t>(byte)), static_cast<char>(ascii)) << byte;
  }
}

}  // namespace
}  // namespace orato::platform
