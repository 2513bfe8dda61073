// The characters a terminal would show for a program's output: cursor moves, erases,
// line feeds and printing, colours and modes ignored. Enough to read rows back.
#pragma once

#include <string>
#include <vector>

namespace orato::testing {

class TextScreen {
 public:
  // `rows` is where line feeds scroll; writes may go as far as the grid.
  explicit TextScreen(int rows) : rows_(rows), grid_(kMaxRows, std::u32string(kMaxCols, U' ')) {}

  void Feed(const std::string& bytes);

  // Row r (from 1), cols columns of it, in UTF-8 with the trailing blanks cut.
  std::string Row(int r, int cols = 80) const;
  int cursor_row() const { return row_ + 1; }
  int cursor_col() const { return col_ + 1; }

 private:
  static constexpr int kMaxRows = 60;
  static constexpr int kMaxCols = 200;
  void Put(char32_t c);
  void Csi(const std::string& params, char final_byte);

  int rows_;
  int row_ = 0;
  int col_ = 0;
  std::vector<std::u32string> grid_;
};

}  // namespace orato::testing
