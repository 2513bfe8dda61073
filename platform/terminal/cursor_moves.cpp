/*
 * Prices the ways to move the cursor in bytes and writes the cheapest. Best starts from the
 * absolute move and lets a relative one replace it only when strictly shorter. MoveBytes and
 * AppendMove both use its plan, so a change to what AppendMove writes needs the same change in the
 * prices. Positions count from 0 here, but from 1 in the absolute sequence.
 */
#include "orato/platform/terminal/cursor_moves.h"

#include "orato/platform/terminal/escape_sequences.h"

namespace orato::platform {
namespace {

using esc::CountedBytes;

// Moves left of this many columns go as backspaces.
constexpr int kMostBackspaces = 3;
// A line feed counts twice: output processing may send it as CR LF.
constexpr int kLineFeedBytes = 2;

enum class Horizontal : unsigned char { kNone, kForward, kBack, kBackspaces, kReturn };
enum class Vertical : unsigned char { kNone, kDown, kUp, kReturnLines };

struct Plan {
  // A default Plan is the absolute move, which needs no known starting place.
  bool absolute = true;
  Vertical vertical = Vertical::kNone;
  Horizontal horizontal = Horizontal::kNone;
  int bytes = 0;
};

struct Step {
  Horizontal how;
  int bytes;
};

// From column 10 to 8, a return and forward cost 5 bytes, a counted back 4 and two backspaces 2,
// so the backspaces win.
Step Across(int from, int to) {
  if (from == to) return {Horizontal::kNone, 0};
  // A carriage return, then forward: from any column.
  Step best{Horizontal::kReturn, 1 + (to == 0 ? 0 : CountedBytes(to))};
  if (to > from) {
    const int forward = CountedBytes(to - from);
    if (forward < best.bytes) best = {Horizontal::kForward, forward};
  } else {
    const int back = from - to;
    if (back <= kMostBackspaces && back < best.bytes) best = {Horizontal::kBackspaces, back};
    if (CountedBytes(back) < best.bytes) best = {Horizontal::kBack, CountedBytes(back)};
  }
  return best;
}

Plan Best(const CursorKnown& from, int row, int col) {
  Plan best;
  best.bytes = esc::CursorToBytes(row + 1, col + 1);
  // Without a sure row no relative move can be trusted, not even staying put.
  if (!from.row_known) return best;
  const int down = row - from.row;
  auto consider = [&](Vertical v, int v_bytes, Step h) {
    if (v_bytes + h.bytes < best.bytes) best = {false, v, h.how, v_bytes + h.bytes};
  };
  int v_bytes = 0;
  Vertical v = Vertical::kNone;
  if (down > 0) {
    v = Vertical::kDown;
    v_bytes = CountedBytes(down);
  } else if (down < 0) {
    v = Vertical::kUp;
    v_bytes = CountedBytes(-down);
  }
  if (from.col_known) {
    consider(v, v_bytes, Across(from.col, col));
  } else {
    // Only a carriage return leads to a sure column from an unknown one; from.col must not be read
    // here.
    consider(v, v_bytes, {Horizontal::kReturn, 1 + (col == 0 ? 0 : CountedBytes(col))});
  }
  // From row 4, column 79 to row 5, column 0: the absolute move costs 4, down and return also 4,
  // this one 3, so it is chosen.
  if (down > 0 && col == 0) consider(Vertical::kReturnLines, 1 + down * kLineFeedBytes, {});
  return best;
}

}  // namespace

int MoveBytes(const CursorKnown& from, int row, int col) {
  return Best(from, row, col).bytes;
}

void AppendMove(std::string& out, const CursorKnown& from, int row, int col) {
  const Plan plan = Best(from, row, col);
  if (plan.absolute) {
    esc::AppendCursorTo(out, row + 1, col + 1);
    return;
  }
  // When the cursor is already there, both parts are kNone and nothing is written.
  switch (plan.vertical) {
    case Vertical::kNone:
      break;
    case Vertical::kDown:
      esc::AppendCounted(out, row - from.row, esc::kCursorDown);
      break;
    case Vertical::kUp:
      esc::AppendCounted(out, from.row - row, esc::kCursorUp);
      break;
    case Vertical::kReturnLines:
      out += esc::kCarriageReturn;
      out.append(static_cast<std::size_t>(row - from.row), esc::kLineFeed);
      // The carriage return has already reached column 0, so no horizontal part is left.
      return;
  }
  switch (plan.horizontal) {
    case Horizontal::kNone:
      break;
    case Horizontal::kForward:
      esc::AppendCounted(out, col - from.col, esc::kCursorForward);
      break;
    case Horizontal::kBack:
      esc::AppendCounted(out, from.col - col, esc::kCursorBack);
      break;
    case Horizontal::kBackspaces:
      out.append(static_cast<std::size_t>(from.col - col), esc::kBackspace);
      break;
    case Horizontal::kReturn:
      out += esc::kCarriageReturn;
      if (col > 0) esc::AppendCounted(out, col, esc::kCursorForward);
      break;
  }
}

}  // namespace orato::platform
