/*
 * Replays terminal output onto a fixed grid of characters. Feed sorts the bytes into CSI sequences
 * for Csi, line feeds, carriage returns, dropped controls and UTF-8 characters for Put, all
 * sharing one zero-based cursor. A sequence cut off at the end of the input is not carried over,
 * so a caller has to pass whole sequences.
 */
#include "tests/terminal/text_screen.h"

#include <algorithm>
#include <cstdlib>

namespace orato::testing {

void TextScreen::Feed(const std::string& bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto b = static_cast<unsigned char>(bytes[i]);
    if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      std::size_t j = i + 2;
      while (j < bytes.size() && static_cast<unsigned char>(bytes[j]) < 0x40) ++j;
      if (j == bytes.size()) return;
      Csi(bytes.substr(i + 2, j - i - 2), bytes[j]);
      i = j + 1;
    } else if (b == '\n') {
      if (row_ + 1 < rows_) {
        ++row_;
      } else {
        // Rows below rows_ keep their place: erasing the top moves them up one, and the blank
        // inserted at rows_ - 1 moves them back.
        grid_.erase(grid_.begin());
        grid_.insert(grid_.begin() + rows_ - 1, std::u32string(kMaxCols, U' '));
      }
      ++i;
    } else if (b == '\r') {
      col_ = 0;
      ++i;
    } else if (b < 0x20 || b == 0x7f) {
      ++i;
    } else {
      const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
      // The mask keeps the lead byte's payload bits: for E2 94 80, n is 3 and 0xE2 & 0x0F is 2,
      // and the two later bytes make it 0x2500.
      char32_t c = n == 1 ? b : b & (0x7F >> n);
      for (int k = 1; k < n && i + k < bytes.size(); ++k) {
        c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
      }
      Put(c);
      i += static_cast<std::size_t>(n);
    }
  }
}

void TextScreen::Put(char32_t c) {
  if (row_ < kMaxRows && col_ < kMaxCols) grid_[row_][col_] = c;
  ++col_;
}

void TextScreen::Csi(const std::string& params, char final_byte) {
  if (final_byte == 'H') {
    const int r = params.empty() ? 1 : std::atoi(params.c_str());
    const std::size_t semi = params.find(';');
    const int c = semi == std::string::npos ? 1 : std::atoi(params.c_str() + semi + 1);
    // A missing or zero number becomes 1 here; 12;5 gives row_ 11 and col_ 4.
    row_ = std::clamp(r, 1, kMaxRows) - 1;
    col_ = std::clamp(c, 1, kMaxCols) - 1;
  } else if (final_byte == 'J' || final_byte == 'K') {
    std::fill(grid_[row_].begin() + col_, grid_[row_].end(), U' ');
    if (final_byte == 'J') {
      for (int r = row_ + 1; r < kMaxRows; ++r) grid_[r].assign(kMaxCols, U' ');
    }
  }
}

std::string TextScreen::Row(int r, int cols) const {
  std::u32string row = grid_[r - 1].substr(0, static_cast<std::size_t>(cols));
  // On a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole row is
  // erased.
  row.erase(row.find_last_not_of(U' ') + 1);
  std::string out;
  for (char32_t c : row) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace orato::testing
