// Golden screens: an 80 x 25 PC screen kept as a readable text file, so that a reviewer
// can read it in a diff and any test (the in-memory PC here, a terminal emulator
// elsewhere) can compare what it sees with the same file.
//
// The file: comment lines starting with "#", of which "# key: value" ones carry
// metadata; one line "cursor: row R, col C, hidden|visible"; then 25 lines, each the
// row's 80 characters (their code-page-437 glyphs in UTF-8), " | ", and the 80
// attribute bytes as two hex digits each.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "orato/platform/pc_screen.h"

namespace orato::golden {

struct Screen {
  platform::CellGrid cells{};
  int cursor_row = 1;
  int cursor_col = 1;
  bool cursor_visible = true;

  // Rows and columns count from 1.
  const platform::Cell& At(int row, int col) const {
    return cells[(row - 1) * platform::kCols + (col - 1)];
  }
  platform::Cell& At(int row, int col) { return cells[(row - 1) * platform::kCols + (col - 1)]; }
  // The characters of one row as bytes, from column `col`, `n` of them.
  std::string RowText(int row, int col = 1, int n = platform::kCols) const;

  friend bool operator==(const Screen&, const Screen&) = default;
};

Screen FromPc(const platform::PcScreen& pc);

struct GoldenFile {
  std::vector<std::pair<std::string, std::string>> meta;  // in file order
  Screen screen;

  // The value of a metadata key, or "" when the file has none.
  std::string Meta(std::string_view key) const;
  void SetMeta(std::string key, std::string value);
};

// The glyph of a code-page-437 byte in UTF-8. Byte 0 shows as U+2400 so that every
// byte has a glyph of its own and a file reads back to the same bytes.
std::string_view Glyph(std::uint8_t ch);

std::string Format(const GoldenFile& file);
// False, with a message naming the line, when the text is not a golden screen.
bool Parse(std::string_view text, GoldenFile& out, std::string& error);

bool Load(const std::string& path, GoldenFile& out, std::string& error);
bool Save(const std::string& path, const GoldenFile& file, std::string& error);

// The differences, one line per differing row or cursor field, at most `limit` rows;
// empty when the screens are equal.
std::string Differences(const Screen& want, const Screen& got, int limit = 10);

}  // namespace orato::golden
