#include "orato/platform/terminal/row_painter.h"

#include <algorithm>
#include <array>

#include "orato/platform/cp437.h"
#include "orato/platform/pc_attribute.h"
#include "orato/platform/terminal/escape_sequences.h"

namespace orato::platform {
namespace {

constexpr int kInfinite = 1 << 28;
constexpr int kPens = 257;      // the attributes, then the unknown pen
constexpr int kEraseBytes = 3;  // EL and ED

enum class Op : std::uint8_t {
  kNone,
  kEnter,       // the move into the row
  kJump,        // a move past cells that are right
  kWrite,       // one glyph
  kRepeat,      // a glyph, then REP for k - 1 more
  kErase,       // ECH k, then a move to the next change (none at the row's end)
  kEraseLine,   // EL: the row's end
  kEraseBelow,  // ED: the row's end, and the screen's
};

struct Step {
  int bytes = kInfinite;
  int from = -1;  // the state before, or -1 from the row's entry
  Op op = Op::kNone;
  int k = 0;
};

bool BlankGlyph(std::uint8_t ch) {
  return ch == 0x00 || ch == ' ';
}

int PenSlot(int pen) {
  return pen == kUnknownPen ? kPens - 1 : pen;
}

}  // namespace

RowPainter::RowPainter(ColourMode mode, bool utf8, PaintAbilities abilities)
    : mode_(mode), utf8_(utf8), abilities_(abilities), sgr_bytes_(kPens * 256, -1) {}

bool RowPainter::SameLook(const Cell& a, const Cell& b) {
  return a.attr == b.attr && (a.ch == b.ch || (BlankGlyph(a.ch) && BlankGlyph(b.ch)));
}

bool RowPainter::Erases(const Cell& cell) const {
  if (!BlankGlyph(cell.ch)) return false;
  if (mode_ != ColourMode::kMonochrome) {
    return abilities_.erase_in_pen_colours && !Blinks(cell.attr);
  }
  // The terminal's own colours: an erase gives them on every terminal, but none of
  // the attributes.
  const MonoLook look = MonochromeLook(cell.attr);
  return look.blank || !(look.bold || look.underline || look.reverse || look.blink);
}

std::string_view RowPainter::Glyph(const Cell& cell) const {
  static constexpr std::string_view kBlank = " ";
  if (mode_ == ColourMode::kMonochrome && MonochromeLook(cell.attr).blank) return kBlank;
  if (utf8_) return Cp437Utf8(cell.ch);
  static const std::array<char, 256> kAscii = [] {
    std::array<char, 256> table{};
    for (int b = 0; b < 256; ++b) table[b] = Cp437Ascii(static_cast<std::uint8_t>(b));
    return table;
  }();
  return {&kAscii[cell.ch], 1};
}

int RowPainter::SgrBytes(int pen, std::uint8_t attr) {
  std::int8_t& known = sgr_bytes_[static_cast<std::size_t>(PenSlot(pen) * 256 + attr)];
  if (known < 0) {
    std::string sgr;
    AppendSgrChange(sgr, pen, attr, mode_);
    known = static_cast<std::int8_t>(sgr.size());
  }
  return known;
}

bool RowPainter::Paint(std::string& out, const RowJob& job, int& pen, CursorKnown& cursor) {
  const int n = job.cols;
  const int r = job.row;
  const Cell* want = job.want;
  const bool touch_any = !job.changed_only;
  // next_change[i]: the first cell from i on that is to change, n for none.
  std::array<int, kCols + 1> next_change{};
  next_change[n] = n;
  for (int i = n - 1; i >= 0; --i) {
    const bool changed = job.shown == nullptr || !SameLook(want[i], job.shown[i]);
    next_change[i] = changed ? i : next_change[i + 1];
  }
  const bool below = job.erase_below_from >= 0 && touch_any;
  const bool line_ends_at_screen = job.terminal_cols == n;
  if (next_change[0] == n && !below) return false;

  // The pens the row can leave the terminal with: the one it has and the cells' own.
  std::vector<int> pens{pen};
  std::array<int, kPens> slot_of{};
  slot_of.fill(-1);
  slot_of[static_cast<std::size_t>(PenSlot(pen))] = 0;
  for (int i = 0; i < n; ++i) {
    int& slot = slot_of[want[i].attr];
    if (slot < 0) {
      slot = static_cast<int>(pens.size());
      pens.push_back(want[i].attr);
    }
  }
  const int pen_count = static_cast<int>(pens.size());
  // A state: the cursor at column pos with everything left of it done, the pen, and
  // whether the column is certain (no glyph of a guessed width since the last move).
  auto state = [&](int pos, int slot, bool exact) { return (pos * pen_count + slot) * 2 + exact; };
  std::vector<Step> steps(static_cast<std::size_t>((n + 1) * pen_count * 2));
  auto relax = [&](int to, int bytes, int from, Op op, int k) {
    Step& s = steps[static_cast<std::size_t>(to)];
    if (bytes < s.bytes) s = {bytes, from, op, k};
  };

  // The cursor after a row's last step, and what the way on from there costs.
  struct End {
    int bytes = kInfinite;
    Step step;
    CursorKnown cursor;
    int pen = kUnknownPen;
  } end;
  auto finish = [&](int bytes, int from, Op op, int k, CursorKnown at, int end_pen) {
    if (below && op != Op::kEraseBelow) return;
    const int on = job.next_row < 0 ? 0 : MoveBytes(at, job.next_row, job.next_col);
    if (bytes + on < end.bytes) end = {bytes + on, {bytes, from, op, k}, at, end_pen};
  };
  auto cursor_at = [&](int pos, bool exact) {
    if (!exact) return CursorKnown{};
    // Past the last column the terminal's next move is its own.
    if (pos == n && line_ends_at_screen) return CursorKnown::PastRowEnd(r);
    return CursorKnown::At(r, pos);
  };

  // In at the first change, or earlier where writing unchanged cells costs less than the
  // move that skips them.
  const int first = std::min(next_change[0], n - 1);
  for (int s = touch_any ? 0 : first; s <= first; ++s) {
    relax(state(s, 0, true), MoveBytes(cursor, r, s), -1, Op::kEnter, 0);
  }

  std::array<std::string_view, kCols> glyphs;
  for (int i = 0; i < n; ++i) glyphs[i] = Glyph(want[i]);
  auto ascii = [&](int i) {
    return glyphs[i].size() == 1 && static_cast<unsigned char>(glyphs[i][0]) < 0x80;
  };
  auto may_touch = [&](int i) { return touch_any || next_change[i] == i; };

  // From each cell, how many that may be touched are the same glyph in its attribute,
  // and how many are blanks in it.
  std::array<int, kCols + 1> same_run{};
  std::array<int, kCols + 1> blank_run{};
  for (int i = n - 1; i >= 0; --i) {
    if (!may_touch(i)) continue;
    const bool joins = i + 1 < n && may_touch(i + 1) && want[i + 1].attr == want[i].attr;
    same_run[i] = 1 + (joins && glyphs[i + 1] == glyphs[i] ? same_run[i + 1] : 0);
    blank_run[i] =
        1 + (joins && BlankGlyph(want[i].ch) && BlankGlyph(want[i + 1].ch) ? blank_run[i + 1] : 0);
  }

  for (int pos = 0; pos <= n; ++pos) {
    for (int slot = 0; slot < pen_count; ++slot) {
      for (int exact = 0; exact <= 1; ++exact) {
        const int from = state(pos, slot, exact != 0);
        const int bytes = steps[static_cast<std::size_t>(from)].bytes;
        if (bytes >= kInfinite) continue;
        const int p = pens[static_cast<std::size_t>(slot)];
        if (next_change[pos] == n) finish(bytes, from, Op::kNone, 0, cursor_at(pos, exact != 0), p);
        if (pos == n) continue;
        const CursorKnown here = cursor_at(pos, exact != 0);
        if (next_change[pos] != pos && next_change[pos] < n) {
          const int to = next_change[pos];
          relax(state(to, slot, true), bytes + MoveBytes(here, r, to), from, Op::kJump, 0);
        }
        if (!may_touch(pos)) continue;
        const Cell& cell = want[pos];
        const int a_slot = slot_of[cell.attr];
        const int pen_bytes = SgrBytes(p, cell.attr);
        const int glyph_bytes = static_cast<int>(glyphs[pos].size());
        const bool stays_exact = exact != 0 && ascii(pos);
        relax(state(pos + 1, a_slot, stays_exact), bytes + pen_bytes + glyph_bytes, from,
              Op::kWrite, 1);
        // A stretch is worth ending where it ends, or where it leaves the changes for
        // cells that are right already; anywhere else, going on costs no more.
        auto worth_ending = [&](int end_at, int run_end) {
          return end_at == run_end || (end_at < n && next_change[end_at - 1] == end_at - 1 &&
                                       next_change[end_at] != end_at);
        };
        if (abilities_.repeat) {
          const int same = same_run[pos];
          for (int k = 2; k <= same; ++k) {
            // libvterm (0.1.4) leaves a REP that ends on the last column but one as if
            // it had filled the last: the next glyph wraps. Never end one there.
            if (pos + k == job.terminal_cols - 1) continue;
            if (!worth_ending(pos + k, pos + same) && k != same - 1) continue;
            relax(state(pos + k, a_slot, stays_exact),
                  bytes + pen_bytes + glyph_bytes + esc::CountedBytes(k - 1), from, Op::kRepeat, k);
          }
        }
        if (!Erases(cell)) continue;
        const int blanks = blank_run[pos];
        if (abilities_.erase_characters) {
          for (int k = 1; k <= blanks; ++k) {
            if (!worth_ending(pos + k, pos + blanks)) continue;
            const int erased = bytes + pen_bytes + esc::CountedBytes(k);
            const int to = next_change[pos + k];
            if (to == n) {
              finish(erased, from, Op::kErase, k, here, cell.attr);
            } else {
              relax(state(to, a_slot, true), erased + MoveBytes(here, r, to), from, Op::kErase, k);
            }
          }
        }
        if (pos + blanks == n && touch_any) {
          if (line_ends_at_screen) {
            finish(bytes + pen_bytes + kEraseBytes, from, Op::kEraseLine, 0, here, cell.attr);
          }
          if (below && pos >= job.erase_below_from) {
            finish(bytes + pen_bytes + kEraseBytes, from, Op::kEraseBelow, 0, here, cell.attr);
          }
        }
      }
    }
  }
  if (end.bytes >= kInfinite) return false;  // cannot happen: writing every cell always ends

  // The steps back from the end, then each done in turn.
  std::vector<Step> path{end.step};
  for (int s = end.step.from; s >= 0; s = steps[static_cast<std::size_t>(s)].from) {
    path.push_back(steps[static_cast<std::size_t>(s)]);
  }
  std::reverse(path.begin(), path.end());
  CursorKnown at = cursor;
  int pos = 0;
  bool exact = true;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const Step& step = path[i];
    // The state this step leads to, for the moves that end at it.
    const int to = i + 1 < path.size() ? path[i + 1].from : -1;
    const int to_pos = to < 0 ? n : to / 2 / pen_count;
    switch (step.op) {
      case Op::kNone:
        break;
      case Op::kEnter:
      case Op::kJump:
        AppendMove(out, at, r, to_pos);
        pos = to_pos;
        exact = true;
        at = CursorKnown::At(r, pos);
        break;
      case Op::kWrite:
      case Op::kRepeat: {
        const Cell& cell = want[pos];
        AppendSgrChange(out, pen, cell.attr, mode_);
        pen = cell.attr;
        out += glyphs[pos];
        if (step.op == Op::kRepeat) esc::AppendCounted(out, step.k - 1, esc::kRepeat);
        exact = exact && ascii(pos);
        pos += step.k;
        at = cursor_at(pos, exact);
        break;
      }
      case Op::kErase:
      case Op::kEraseLine:
      case Op::kEraseBelow: {
        const Cell& cell = want[pos];
        AppendSgrChange(out, pen, cell.attr, mode_);
        pen = cell.attr;
        if (step.op == Op::kErase) {
          esc::AppendCounted(out, step.k, esc::kEraseCharacters);
        } else {
          out += step.op == Op::kEraseLine ? esc::kEraseLineRight : esc::kEraseBelow;
        }
        if (step.op == Op::kErase && to >= 0) {
          AppendMove(out, at, r, to_pos);
          pos = to_pos;
          exact = true;
          at = CursorKnown::At(r, pos);
        }
        break;
      }
    }
  }
  cursor = end.cursor;
  return end.step.op == Op::kEraseBelow;
}

}  // namespace orato::platform
