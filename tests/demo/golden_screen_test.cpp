// The golden file format reads back exactly what it wrote and refuses what it did not.
#include "tests/demo/golden_screen.h"

#include <gtest/gtest.h>

#include <string>

namespace orato::golden {
namespace {

// Every byte value as a character and as an attribute, somewhere on the screen.
Screen EveryByte() {
  Screen s;
  for (int i = 0; i < platform::kRows * platform::kCols; ++i) {
    // 2000 cells run through the 256 byte values more than seven times. Because 7 is odd, i * 7
    // also takes every value modulo 256, but in another order, so character and attribute mostly
    // differ: cell 37 holds character 37 and attribute 3 (259 - 256).
    s.cells[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i % 256),
                                            static_cast<std::uint8_t>((i * 7) % 256)};
  }
  // The cursor differs from the defaults (row 1, column 1, visible) in each field, so a Parse that
  // left one of them unset would be noticed.
  s.cursor_row = 25;
  s.cursor_col = 80;
  s.cursor_visible = false;
  return s;
}

TEST(GoldenScreenFormat, ReadsBackEveryCharacterAttributeAndTheCursor) {
  GoldenFile file;
  file.SetMeta("screen", "every byte");
  file.SetMeta("compiler", "GNU C++ 12.2.0");
  file.screen = EveryByte();
  const std::string text = Format(file);

  GoldenFile back;
  std::string error;
  ASSERT_TRUE(Parse(text, back, error)) << error;
  EXPECT_TRUE(back.screen == file.screen) << Differences(file.screen, back.screen);
  EXPECT_EQ(back.Meta("screen"), "every byte");
  EXPECT_EQ(back.Meta("compiler"), "GNU C++ 12.2.0");
  EXPECT_EQ(back.Meta("absent"), "");
  // Writing the parsed file again must give the same text, which also covers the order of the
  // metadata.
  EXPECT_EQ(Format(back), text);
}

TEST(GoldenScreenFormat, ShowsCodePage437GlyphsAndHexAttributes) {
  GoldenFile file;
  file.screen.At(1, 1) = {'A', 0x0e};
  file.screen.At(1, 2) = {0x82, 0xcf};  // e acute, blinking white on red
  file.screen.At(1, 3) = {0xdb, 0x70};  // full block
  file.screen.At(1, 4) = {0x01, 0x07};  // smiling face
  const std::string text = Format(file);
  // Drops the header lines, so that the two row searches below can't match in them.
  const std::string first_row = text.substr(text.find("\ncursor:"));
  EXPECT_NE(first_row.find("\nAé█☺ "), std::string::npos) << first_row;
  EXPECT_NE(first_row.find(" | 0ecf7007"), std::string::npos) << first_row;
  EXPECT_NE(text.find("cursor: row 1, col 1, visible\n"), std::string::npos);
}

TEST(GoldenScreenFormat, RefusesDamagedFiles) {
  GoldenFile file;
  file.screen = EveryByte();
  const std::string good = Format(file);
  const std::size_t first_row = good.find('\n', good.find("cursor:")) + 1;
  // The text ends with a line end. Starting the search at size() - 2 passes over it and finds the
  // one that closes row 24, so last_row is where row 25 begins.
  const std::size_t last_row = good.rfind('\n', good.size() - 2) + 1;

  struct Case {
    const char* what;
    std::string text;
  };
  // Each case damages one place of a good text. The first cell holds byte 0, whose glyph U+2400
  // takes three bytes in UTF-8, so replacing three bytes swaps exactly one glyph. The word
  // "hidden" is there to replace because EveryByte hides the cursor.
  const Case cases[] = {
      {"no cursor line", good.substr(0, good.find("cursor:")) + good.substr(first_row)},
      {"a row missing", good.substr(0, last_row)},
      {"a row too many", good + good.substr(last_row)},
      {"a bad hex digit", std::string(good).replace(good.size() - 2, 1, "g")},
      {"a short row", std::string(good).erase(first_row, 1)},
      {"a byte that is no glyph", std::string(good).replace(first_row, 3, "\xff\xff\xff")},
      {"a bad cursor line", std::string(good).replace(good.find("hidden"), 6, "asleep")},
  };
  for (const Case& c : cases) {
    GoldenFile out;
    std::string error;
    EXPECT_FALSE(Parse(c.text, out, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(GoldenScreenFormat, DifferencesNameTheRowsAndTheCursor) {
  Screen a, b;
  EXPECT_EQ(Differences(a, b), "");
  b.At(7, 12).attr = 0x4f;
  b.cursor_visible = false;
  const std::string d = Differences(a, b);
  EXPECT_NE(d.find("row 7:"), std::string::npos) << d;
  EXPECT_EQ(d.find("row 8:"), std::string::npos) << d;
  EXPECT_NE(d.find("hidden"), std::string::npos) << d;
  // Eleven blanks before the caret put it under column 12, the changed cell.
  EXPECT_NE(d.find(std::string(11, ' ') + "^"), std::string::npos) << d;
}

}  // namespace
}  // namespace orato::golden
