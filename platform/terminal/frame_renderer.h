// Frames for the terminal: from what it was last sent to what the PC screen holds
// now, the bytes that bring it up to date. Pure: no I/O, so frames can be checked as
// bytes.
#pragma once

#include <optional>
#include <string>

#include "platform/pc_screen.h"
#include "platform/terminal/sgr.h"

namespace orato::platform {

struct TerminalSize {
  int rows = kRows;
  int cols = kCols;
  bool Fits() const { return rows >= kRows && cols >= kCols; }
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// What the terminal is to show of the PC: the cells and the cursor.
struct ScreenImage {
  CellGrid cells{};
  int cursor_row = 1;
  int cursor_col = 1;
  bool cursor_visible = true;

  static ScreenImage Of(const PcScreen& screen);
};

class FrameRenderer {
 public:
  explicit FrameRenderer(ColourMode mode = ColourMode::kIndexed16) : mode_(mode) {}

  // Scrolls what the terminal shows up into its scrollback, so that drawing the PC
  // screen over the top rows erases nothing of the user's.
  static std::string Opening(TerminalSize size);

  // The changed cells, each run of them placed with a cursor move, then the cursor
  // where the PC has it; everything after Invalidate or at first. On a terminal
  // smaller than the PC screen, the size notice instead (once per size). Empty when
  // nothing changed.
  std::string Render(const ScreenImage& next, TerminalSize size);

  // The program's last frame: as Render, but on a small terminal the screen drawn as
  // far as it fits; then the terminal's own colours and cursor back, with the cursor
  // where the PC has it.
  std::string RenderLast(const ScreenImage& next, TerminalSize size);

  // The terminal's contents are no longer known (a resize): redraw all next time.
  void Invalidate() {
    shown_.reset();
    notice_for_.reset();
  }

 private:
  // The cells within size that differ from what was shown (all of them after
  // Invalidate); then, with place_cursor, the cursor's place and visibility.
  std::string Draw(const ScreenImage& next, TerminalSize size, bool place_cursor);
  static std::string Notice(TerminalSize size);

  ColourMode mode_;
  std::optional<ScreenImage> shown_;
  std::optional<TerminalSize> notice_for_;
};

// Puts the terminal's own colours and cursor back (default shape, shown), with the
// cursor at row, col. Also what a crash sends.
std::string TerminalRestore(int row, int col);

}  // namespace orato::platform
