// The PC's text screen: 80 x 25 cells of a code-page-437 character and an attribute,
// the hardware cursor and its shape, and what kind of adapter shows it.
#pragma once

#include <array>
#include <cstdint>

namespace orato::platform {

inline constexpr int kRows = 25;
inline constexpr int kCols = 80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

using CellGrid = std::array<Cell, kRows * kCols>;

enum class Adapter : std::uint8_t { kMonochrome = 0, kColour = 1 };

class PcScreen {
 public:
  // Start line bit 5 set means the cursor is hidden.
  static constexpr std::uint16_t kHiddenBit = 0x2000;
  static constexpr std::uint16_t kColourCursor = 0x0607;
  static constexpr std::uint16_t kMonoCursor = 0x0B0C;

  PcScreen() { Fill(' ', 0x07); }

  // Rows and columns count from 1.
  Cell& At(int row, int col) { return cells_[(row - 1) * kCols + (col - 1)]; }
  const Cell& At(int row, int col) const { return cells_[(row - 1) * kCols + (col - 1)]; }
  const CellGrid& Cells() const { return cells_; }

  int CursorRow() const { return cursor_row_; }
  int CursorCol() const { return cursor_col_; }
  void SetCursor(int row, int col) {
    cursor_row_ = row;
    cursor_col_ = col;
  }

  std::uint16_t CursorShape() const { return cursor_shape_; }
  void SetCursorShape(std::uint16_t shape) { cursor_shape_ = shape; }
  bool CursorHidden() const { return (cursor_shape_ & kHiddenBit) != 0; }

  Adapter adapter() const { return adapter_; }
  std::uint8_t VideoMode() const { return video_mode_; }
  // Mode 3 for the colour adapter, 7 for the monochrome one.
  void SetAdapter(Adapter a) {
    adapter_ = a;
    video_mode_ = a == Adapter::kMonochrome ? 7 : 3;
  }
  void SetVideoMode(std::uint8_t mode) { video_mode_ = mode; }

  void Fill(std::uint8_t ch, std::uint8_t attr) { cells_.fill(Cell{ch, attr}); }
  // Moves every row up by one; the bottom row becomes blanks in attr.
  void ScrollUp(std::uint8_t attr);

  // Set by the BEL byte; the host sounds it with the next frame.
  bool TakeBeep() {
    bool b = beep_;
    beep_ = false;
    return b;
  }
  void Beep() { beep_ = true; }

 private:
  CellGrid cells_{};
  int cursor_row_ = 1;
  int cursor_col_ = 1;
  std::uint16_t cursor_shape_ = kColourCursor;
  Adapter adapter_ = Adapter::kColour;
  std::uint8_t video_mode_ = 3;
  bool beep_ = false;
};

}  // namespace orato::platform
