// Frames for the terminal: from what it was last sent to what the PC screen holds
// now, the bytes that bring it up to date. Pure: no I/O, so frames can be checked as
// bytes.
#pragma once

#include <optional>
#include <string>

#include "orato/platform/pc_screen.h"
#include "orato/platform/terminal/cursor_moves.h"
#include "orato/platform/terminal/cursor_shape.h"
#include "orato/platform/terminal/row_painter.h"
#include "orato/platform/terminal/sgr.h"
#include "orato/platform/terminal/terminal_types.h"

namespace orato::platform {

struct FrameOptions {
  ColourMode colour = ColourMode::kIndexed16;
  bool utf8 = true;  // else ASCII look-alikes
  // The last frame marks blinking cells with SGR 5, so that a terminal that blinks
  // keeps them blinking after the end; off where SGR 5 means something else.
  bool blink_after_end = true;
  CursorShapes shapes;
  // Erases, ECH and REP where the terminal is known to do them right.
  PaintAbilities paint;
};

class FrameRenderer {
 public:
  explicit FrameRenderer(FrameOptions options = {})
      : options_(options),
        painter_(options.colour, options.utf8, options.paint),
        terminal_shape_(options.shapes.CodeFor(options.shapes.start_shape())) {}

  // Scrolls what the terminal shows up into its scrollback, so that drawing the PC
  // screen over the top rows erases nothing of the user's.
  static std::string Opening(TerminalSize size);

  // The changed cells, in the fewest bytes this terminal allows (see RowPainter), then
  // the cursor where the PC has it, in its shape; everything after Invalidate or at
  // first, over a screen erased in its commonest blank where erases allow. On a
  // terminal of 24 rows, the 24 rows of the PC that hold the text and the cursor (see
  // ViewTop). On a smaller terminal, the size notice instead (once per size).
  // Empty when nothing changed: a new phase changes only the blinking cells.
  std::string Render(const ScreenImage& next, TerminalSize size,
                     BlinkPhase phase = BlinkPhase::kVisible);

  // The program's last frame: as Render in the visible phase, but on a small terminal
  // the screen drawn as far as it fits; then the terminal given back as Restore does,
  // with the cursor in the PC's shape.
  std::string RenderLast(const ScreenImage& next, TerminalSize size);

  // The terminal as it was found: its own colours and cursor shape, the cursor shown
  // at the start of the row below the last row that shows anything (scrolling up a
  // row when that is the last), and that row and those below it blank in the
  // terminal's colours, for the shell. What a stop and a crash send.
  std::string Restore(TerminalSize size) const;

  // The PC row on the terminal's first row: 1, or on a 24-row terminal the row that
  // brings the last row that shows anything, and the cursor's, onto the terminal.
  static int ViewTop(const ScreenImage& image, TerminalSize size);

  // Whether the PC screen shows cells that blink, so that phases must be drawn.
  bool Blinks(const ScreenImage& image, TerminalSize size) const;

  // The terminal's contents are no longer known (a resize): redraw all next time.
  void Invalidate() {
    shown_.reset();
    notice_for_.reset();
    pen_ = kUnknownPen;
    cursor_ = {};
  }
  // Restore was sent (a stop): the terminal has its own cursor shape again, and what
  // it shows is no longer known.
  void GaveBack();

 private:
  // The cell as the terminal is to show it in this phase; `last` keeps bit 7 for SGR 5.
  Cell Displayed(const Cell& cell, BlinkPhase phase, bool last) const;
  bool CellBlinks(const Cell& cell) const;
  // The cells within size that differ from what was shown (all of them after
  // Invalidate); then, with place_cursor, the cursor's place, shape and visibility.
  std::string Draw(const ScreenImage& next, TerminalSize size, BlinkPhase phase, bool last);
  // The rows' changes from `before` (null: unknown, all drawn), PC row `top` on the
  // terminal's first, then without `last` the cursor to its place (terminal rows and
  // columns from 0); the pen and cursor kept.
  std::string DrawCells(const CellGrid& want, const CellGrid* before, int top, TerminalSize size,
                        bool phase_only, bool last, int cursor_row, int cursor_col);
  void AppendShape(std::string& out, std::optional<int> code);
  std::string RestoreWith(TerminalSize size, std::uint16_t shape) const;
  std::string Notice(TerminalSize size);
  // Erases the screen for a full frame: in the commonest blank of `cells` where an erase
  // gives it, else in the terminal's own colours. What the screen then shows, when known.
  std::optional<Cell> AppendClear(std::string& out, const Cell* cells, int count,
                                  TerminalSize size);

  FrameOptions options_;
  std::optional<ScreenImage> shown_;  // as displayed: blink phases applied
  CellGrid last_cells_{};             // the PC's cells of the last frame
  std::optional<TerminalSize> notice_for_;
  int shown_top_ = 1;   // ViewTop of what the terminal shows
  int shown_last_ = 0;  // its last row that shows anything, 0 for none
  RowPainter painter_;
  // The terminal's pen and cursor as the last frame left them; nothing else moves them.
  int pen_ = kUnknownPen;
  CursorKnown cursor_;
  // The shape the terminal was last told; none while it keeps the one it was found with.
  std::optional<int> terminal_shape_;
};

}  // namespace orato::platform
