// The fewest bytes that bring one row of the terminal from what it shows to what it is
// to show: for each stretch, the cheapest of writing its glyphs, repeating one (REP),
// erasing blanks (ECH, EL, and ED when all that follows is blank) and moving the cursor
// past cells that are right already, the pen changes counted in. Pure.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orato/platform/pc_screen.h"
#include "orato/platform/terminal/cursor_moves.h"
#include "orato/platform/terminal/sgr.h"

namespace orato::platform {

// What the terminal may be sent beyond glyphs, pen changes, moves, EL and ED.
struct PaintAbilities {
  // Erases fill with the pen's background ("bce"); else with the terminal's own, which
  // no PC colour is.
  bool erase_in_pen_colours = false;
  bool erase_characters = false;  // ECH
  bool repeat = false;            // REP
};

// One row's work: the cells (kCols of them), what the terminal shows there (null when
// unknown: all are drawn), and what may be done.
struct RowJob {
  int row = 0;  // from 0
  const Cell* want = nullptr;
  const Cell* shown = nullptr;
  int cols = kCols;  // of the PC screen's columns, those on the terminal
  // Every cell is to be touched only when it changes (a blink phase): nothing is
  // written again, nothing erased that is right already.
  bool changed_only = false;
  // The terminal's width; when it is `cols`, EL erases no more than the PC screen.
  int terminal_cols = kCols;
  // When 0 or more, the row is to end with ED, from this column on or later (all that
  // follows is blank in one attribute, to the terminal's last cell); -1 for never.
  int erase_below_from = -1;
  // Where the cursor goes next (the next row's first change, or the PC's cursor), so
  // that the row ends where the way on is cheapest; row -1 for nowhere.
  int next_row = -1;
  int next_col = 0;
};

class RowPainter {
 public:
  RowPainter(ColourMode mode, bool utf8, PaintAbilities abilities);

  // Appends the row's bytes; the pen and the cursor go in as the terminal has them and
  // come out so. True when the row ended with ED, which left nothing more to draw.
  bool Paint(std::string& out, const RowJob& job, int& pen, CursorKnown& cursor);

  // Whether two cells look the same on the terminal (0x00 and a blank do).
  static bool SameLook(const Cell& a, const Cell& b);
  // Whether an erase with the pen in the cell's attribute makes the cell: a blank, in
  // colours an erase gives.
  bool Erases(const Cell& cell) const;

 private:
  std::string_view Glyph(const Cell& cell) const;
  int SgrBytes(int pen, std::uint8_t attr);

  ColourMode mode_;
  bool utf8_;
  PaintAbilities abilities_;
  std::vector<std::int8_t> sgr_bytes_;  // by pen (kUnknownPen last) and attribute; -1 unknown
};

}  // namespace orato::platform
