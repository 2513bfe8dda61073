// The cheapest bytes that take the terminal's cursor from where it is known to be to a
// cell: an absolute CUP, or relative moves (CUU/CUD/CUF/CUB, CR, BS, CR LF) where the
// place it starts from is certain. Every terminal since the VT100 has all of them.
#pragma once

#include <string>

namespace orato::platform {

// Where the terminal's cursor is, as far as it is known; rows and columns from 0. A
// column is not known just past the last column of the terminal, where terminals
// differ in what a move does next, and nothing is known after a glyph whose width is
// the terminal's guess.
struct CursorKnown {
  int row = 0;
  int col = 0;
  bool row_known = false;
  bool col_known = false;

  static CursorKnown At(int row, int col) { return {row, col, true, true}; }
  static CursorKnown PastRowEnd(int row) { return {row, 0, true, false}; }
  friend bool operator==(const CursorKnown&, const CursorKnown&) = default;
};

// The bytes of the cheapest move to row, col (from 0); 0 when the cursor is there.
int MoveBytes(const CursorKnown& from, int row, int col);
// Appends that move.
void AppendMove(std::string& out, const CursorKnown& from, int row, int col);

}  // namespace orato::platform
