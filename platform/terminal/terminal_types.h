// The terms the terminal host's parts share: the terminal's size, what of the PC it is
// to show, and the half of the blink cycle it shows.
#pragma once

#include <cstdint>

#include "orato/platform/pc_screen.h"

namespace orato::platform {

// Fewest rows that show the PC: a screen of one row less (80x24, many terminals'
// default) shows the 24 rows that hold the text and the cursor, as a 24-row screen
// that scrolls would.
inline constexpr int kMinRows = kRows - 1;

struct TerminalSize {
  int rows = kRows;
  int cols = kCols;
  bool Fits() const { return rows >= kMinRows && cols >= kCols; }
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// What the terminal is to show of the PC: the cells and the cursor.
struct ScreenImage {
  CellGrid cells{};
  int cursor_row = 1;
  int cursor_col = 1;
  bool cursor_visible = true;
  std::uint16_t cursor_shape = PcScreen::kColourCursor;

  static ScreenImage Of(const PcScreen& screen) {
    ScreenImage image;
    image.cells = screen.Cells();
    image.cursor_row = screen.CursorRow();
    image.cursor_col = screen.CursorCol();
    image.cursor_visible = !screen.CursorHidden();
    image.cursor_shape = screen.CursorShape();
    return image;
  }
};

// Blinking cells show their glyph in one half of the PC's blink cycle and only their
// background in the other. The host draws both halves itself, since many terminals
// ignore SGR 5 and the Linux console shows it as a bright background.
enum class BlinkPhase : bool { kVisible, kHidden };

}  // namespace orato::platform
