#include "orato/platform/terminal/frame_renderer.h"

#include <algorithm>
#include <array>
#include <span>

#include "orato/platform/cp437.h"
#include "orato/platform/pc_attribute.h"
#include "orato/platform/terminal/escape_sequences.h"

namespace orato::platform {
namespace {

using esc::AppendCursorStyle;
using esc::AppendCursorTo;

// Pen reset, cursor home, erase to the end of the screen: a blank screen without
// erasing the whole display, which some terminals copy into the scrollback.
void AppendClearScreen(std::string& out) {
  out += esc::kSgrReset;
  out += esc::kCursorHome;
  out += esc::kEraseBelow;
}

bool BlankGlyph(std::uint8_t ch) {
  return ch == 0x00 || ch == 0x20 || ch == 0xFF;
}

// Whether a cell shows anything on a dark screen: a glyph, or a colour behind it.
bool CellShows(const Cell& c) {
  return !BlankGlyph(c.ch) || Background(c.attr) != 0;
}

// Whether a PC row (from 1) shows anything in its first `cols` cells.
bool RowShows(const CellGrid& cells, int row, int cols) {
  const Cell* first = &cells[static_cast<std::size_t>((row - 1) * kCols)];
  return std::any_of(first, first + cols, CellShows);
}

}  // namespace

std::string FrameRenderer::Opening(TerminalSize size) {
  std::string out(esc::kSgrReset);
  AppendCursorTo(out, size.rows, 1);
  out.append(static_cast<std::size_t>(size.rows), '\n');
  out += esc::kCursorHome;
  return out;
}

bool FrameRenderer::CellBlinks(const Cell& cell) const {
  if (!platform::Blinks(cell.attr)) return false;
  if (options_.colour == ColourMode::kMonochrome) {
    const MonoLook look = MonochromeLook(cell.attr);
    if (look.blank) return false;
    return !BlankGlyph(cell.ch) || look.underline;
  }
  return !BlankGlyph(cell.ch) && Foreground(cell.attr) != Background(cell.attr);
}

Cell FrameRenderer::Displayed(const Cell& cell, BlinkPhase phase, bool last) const {
  Cell shown = cell;
  if (platform::Blinks(cell.attr)) {
    shown.attr = WithoutBlink(cell.attr);
    if (CellBlinks(cell)) {
      if (last) {
        if (options_.blink_after_end) shown.attr = cell.attr;
      } else if (phase == BlinkPhase::kHidden) {
        shown = Cell{' ', BackgroundOnly(cell.attr)};
      }
    }
  }
  if (options_.colour != ColourMode::kMonochrome) return shown;
  // One attribute for each look, so that cells that look alike are never redrawn.
  const MonoLook look = MonochromeLook(shown.attr);
  if (look.blank) return Cell{' ', MakeAttr(PcColour::kBlack)};
  const PcColour fg = look.reverse     ? PcColour::kBlack
                      : look.underline ? PcColour::kBlue
                                       : PcColour::kLightGray;
  const PcColour bg = look.reverse ? PcColour::kLightGray : PcColour::kBlack;
  const int shade = look.bold ? BrightColour(ColourNumber(fg)) : ColourNumber(fg);
  return Cell{shown.ch, MakeAttr(shade, ColourNumber(bg), look.blink)};
}

bool FrameRenderer::Blinks(const ScreenImage& image, TerminalSize size) const {
  if (!size.Fits()) return false;
  return std::any_of(image.cells.begin(), image.cells.end(),
                     [this](const Cell& c) { return CellBlinks(c); });
}

std::string FrameRenderer::Render(const ScreenImage& next, TerminalSize size, BlinkPhase phase) {
  if (!size.Fits()) {
    if (notice_for_ == size) return {};
    shown_.reset();
    notice_for_ = size;
    return Notice(size);
  }
  notice_for_.reset();
  return Draw(next, size, phase, /*last=*/false);
}

std::string FrameRenderer::RenderLast(const ScreenImage& next, TerminalSize size) {
  if (!size.Fits()) Invalidate();
  notice_for_.reset();
  std::string out = Draw(next, size, BlinkPhase::kVisible, /*last=*/true);
  // A hidden shape at the end still gives the user a cursor: the one found.
  const bool shows = DecscusrOf(next.cursor_shape, Adapter::kColour).has_value();
  out += RestoreWith(size, shows ? next.cursor_shape : options_.shapes.start_shape());
  return out;
}

std::string FrameRenderer::Restore(TerminalSize size) const {
  return RestoreWith(size, options_.shapes.start_shape());
}

int FrameRenderer::ViewTop(const ScreenImage& image, TerminalSize size) {
  if (size.rows >= kRows || !size.Fits()) return 1;
  int bottom = image.cursor_row;
  for (int r = kRows; r > bottom; --r) {
    if (RowShows(image.cells, r, kCols)) {
      bottom = r;
      break;
    }
  }
  return std::clamp(bottom - size.rows + 1, 1, kRows - size.rows + 1);
}

void FrameRenderer::GaveBack() {
  Invalidate();
  terminal_shape_ = options_.shapes.CodeFor(options_.shapes.start_shape());
}

std::string FrameRenderer::RestoreWith(TerminalSize size, std::uint16_t shape) const {
  std::string out(esc::kSgrReset);
  std::optional<int> code = options_.shapes.CodeFor(shape);
  if (!code && terminal_shape_) code = kDefaultCursor;
  if (code) AppendCursorStyle(out, *code);
  // The shell's line: below everything shown, so that it writes over nothing of ours,
  // and erased with the pen reset, so that none of our colours stays on it.
  if (shown_last_ < size.rows) {
    AppendCursorTo(out, shown_last_ + 1, 1);
  } else {
    AppendCursorTo(out, size.rows, 1);
    out += '\n';  // at the last row: scrolls up one
  }
  out += esc::kEraseBelow;
  out += esc::kShowCursor;
  return out;
}

void FrameRenderer::AppendShape(std::string& out, std::optional<int> code) {
  if (code == terminal_shape_) return;
  // Back to the shape found, which the terminal did not name: its default is nearest.
  AppendCursorStyle(out, code.value_or(kDefaultCursor));
  terminal_shape_ = code;
}

std::optional<Cell> FrameRenderer::AppendClear(std::string& out, const Cell* cells, int count,
                                               TerminalSize size) {
  cursor_ = CursorKnown::At(0, 0);
  if (options_.colour == ColourMode::kMonochrome) {
    // The terminal's own colours are the monochrome blank.
    AppendClearScreen(out);
    pen_ = MakeAttr(PcColour::kBlack);
    return Cell{' ', MakeAttr(PcColour::kBlack)};
  }
  // An erase to the end of the screen colours all of it: only where that is the PC's.
  std::optional<Cell> fill;
  if (size.rows <= kRows && size.cols == kCols) {
    std::array<int, 256> blanks{};
    int most = 0;
    for (const Cell& c : std::span(cells, static_cast<std::size_t>(count))) {
      if (!painter_.Erases(c)) continue;
      if (++blanks[c.attr] > most) {
        most = blanks[c.attr];
        fill = Cell{' ', c.attr};
      }
    }
  }
  if (!fill) {
    AppendClearScreen(out);
    pen_ = kUnknownPen;
    return std::nullopt;
  }
  AppendSgrChange(out, pen_, fill->attr, options_.colour);
  pen_ = fill->attr;
  out += esc::kCursorHome;
  out += esc::kEraseBelow;
  return fill;
}

std::string FrameRenderer::DrawCells(const CellGrid& want, const CellGrid* before, int top,
                                     TerminalSize size, bool phase_only, bool last, int cursor_row,
                                     int cursor_col) {
  const int rows = std::min(size.rows, kRows);
  const int cols = std::min(size.cols, kCols);
  std::string out;
  const bool whole_width = size.cols == cols;
  // Terminal row r (from 0) shows PC row top + r.
  auto at = [&](const CellGrid* grid, int r) {
    return grid == nullptr ? nullptr : &(*grid)[static_cast<std::size_t>((top - 1 + r) * kCols)];
  };
  std::array<int, kRows> first_change{};
  for (int r = 0; r < rows; ++r) {
    const Cell* row = at(&want, r);
    const Cell* had = at(before, r);
    int c = 0;
    while (c < cols && had != nullptr && RowPainter::SameLook(row[c], had[c])) ++c;
    first_change[r] = c;
  }
  // ED can end the frame where all that follows on the terminal is blank in the
  // colours of its last cell. Indexes count the terminal's cells.
  int below_from = -1;
  const Cell* view = at(&want, 0);
  const int cells = rows * kCols;
  const Cell& last_cell = view[cells - 1];
  if (!phase_only && whole_width && size.rows == rows && painter_.Erases(last_cell)) {
    int s = cells;
    while (s > 0 && view[s - 1].attr == last_cell.attr && painter_.Erases(view[s - 1])) --s;
    for (int r = s / kCols; r < rows && below_from < 0; ++r) {
      if (first_change[r] < cols) below_from = std::max(s, r * kCols + first_change[r]);
    }
  }
  auto job_for = [&](int r) {
    RowJob job;
    job.row = r;
    job.want = at(&want, r);
    job.shown = at(before, r);
    job.cols = cols;
    job.changed_only = phase_only;
    job.terminal_cols = size.cols;
    job.next_row = last ? -1 : cursor_row;
    job.next_col = cursor_col;
    for (int n = r + 1; n < rows; ++n) {
      if (first_change[n] < cols) {
        job.next_row = n;
        job.next_col = first_change[n];
        break;
      }
    }
    return job;
  };
  for (int r = 0; r < rows; ++r) {
    if (below_from >= 0 && r == below_from / kCols) {
      // ED from here, or the rest drawn row by row: whichever is shorter, the way to
      // the cursor's place counted in.
      auto way_on = [&](const CursorKnown& from) {
        return last ? 0 : MoveBytes(from, cursor_row, cursor_col);
      };
      std::string erased;
      int erased_pen = pen_;
      CursorKnown erased_cursor = cursor_;
      RowJob job = job_for(r);
      job.erase_below_from = below_from % kCols;
      job.next_row = last ? -1 : cursor_row;
      job.next_col = cursor_col;
      painter_.Paint(erased, job, erased_pen, erased_cursor);
      std::string drawn;
      int drawn_pen = pen_;
      CursorKnown drawn_cursor = cursor_;
      for (int rest = r; rest < rows; ++rest) {
        if (first_change[rest] < cols)
          painter_.Paint(drawn, job_for(rest), drawn_pen, drawn_cursor);
      }
      const bool erase = static_cast<int>(erased.size()) + way_on(erased_cursor) <=
                         static_cast<int>(drawn.size()) + way_on(drawn_cursor);
      out += erase ? erased : drawn;
      pen_ = erase ? erased_pen : drawn_pen;
      cursor_ = erase ? erased_cursor : drawn_cursor;
      break;
    }
    if (first_change[r] < cols) painter_.Paint(out, job_for(r), pen_, cursor_);
  }
  if (!last) {
    AppendMove(out, cursor_, cursor_row, cursor_col);
    cursor_ = CursorKnown::At(cursor_row, cursor_col);
  }
  return out;
}

std::string FrameRenderer::Draw(const ScreenImage& next, TerminalSize size, BlinkPhase phase,
                                bool last) {
  const int top = ViewTop(next, size);
  if (top != shown_top_) shown_.reset();  // the view moved: all rows show others
  const bool full = !shown_.has_value();
  const int rows = std::min(size.rows, kRows);
  const int cursor_row = std::clamp(next.cursor_row - top + 1, 1, rows) - 1;
  const int cursor_col = std::clamp(next.cursor_col, 1, std::min(size.cols, kCols)) - 1;
  ScreenImage shown = next;
  for (Cell& c : shown.cells) c = Displayed(c, phase, last);
  // Only the blink phase changed: nothing but the blinking cells is to be touched.
  const bool phase_only = !full && last_cells_ == next.cells;

  std::string out;
  // Hidden before drawing, shown only after, so that it never runs across the screen.
  if (!next.cursor_visible && (full || shown_->cursor_visible)) out += esc::kHideCursor;
  const int pen = pen_;
  const CursorKnown cursor = cursor_;
  std::string changes;
  if (!full) {
    changes =
        DrawCells(shown.cells, &shown_->cells, top, size, phase_only, last, cursor_row, cursor_col);
  }
  // A screen erased and drawn again, at first, or where that is shorter: never when the
  // changes cost less than a byte for each cell that an erase would not give.
  auto redraw_may_pay = [&] {
    const auto view = std::span(shown.cells)
                          .subspan(static_cast<std::size_t>((top - 1) * kCols),
                                   static_cast<std::size_t>(rows * kCols));
    const auto kept = std::count_if(view.begin(), view.end(),
                                    [this](const Cell& c) { return !painter_.Erases(c); });
    return static_cast<std::size_t>(kept) < changes.size();
  };
  if (full || (!phase_only && redraw_may_pay())) {
    const int changed_pen = pen_;
    const CursorKnown changed_cursor = cursor_;
    pen_ = pen;
    cursor_ = cursor;
    std::string again;
    CellGrid cleared;
    const std::optional<Cell> fill = AppendClear(
        again, &shown.cells[static_cast<std::size_t>((top - 1) * kCols)], rows * kCols, size);
    if (fill) cleared.fill(*fill);
    if (full || fill) {
      again += DrawCells(shown.cells, fill ? &cleared : nullptr, top, size, false, last, cursor_row,
                         cursor_col);
    }
    if (full || (fill && again.size() < changes.size())) {
      changes = std::move(again);
    } else {
      pen_ = changed_pen;
      cursor_ = changed_cursor;
    }
  }
  out += changes;
  const bool was_visible = !full && shown_->cursor_visible;
  last_cells_ = next.cells;
  shown_ = shown;
  shown_top_ = top;
  shown_last_ = 0;
  for (int r = rows; r >= 1 && shown_last_ == 0; --r) {
    if (RowShows(shown.cells, top - 1 + r, std::min(size.cols, kCols))) shown_last_ = r;
  }
  if (last) return out;
  if (next.cursor_visible) AppendShape(out, options_.shapes.CodeFor(next.cursor_shape));
  if (next.cursor_visible && !was_visible) out += esc::kShowCursor;
  return out;
}

std::string FrameRenderer::Notice(TerminalSize size) {
  const std::string has = std::to_string(size.cols) + "x" + std::to_string(size.rows);
  const std::string needs = "needs " + std::to_string(kCols) + "x" + std::to_string(kMinRows);
  std::string one_line = "Terminal size " + has + ", " + needs;
  std::string lines[2] = {std::move(one_line), {}};
  if (static_cast<int>(lines[0].size()) > size.cols && size.rows >= 2) {
    lines[0] = "Terminal size " + has;
    lines[1] = needs;
  }
  std::string out;
  AppendClearScreen(out);
  out += esc::kHideCursor;
  const int count = lines[1].empty() ? 1 : 2;
  const int top = std::max(1, (size.rows - count) / 2 + 1);
  for (int i = 0; i < count; ++i) {
    std::string& line = lines[i];
    if (static_cast<int>(line.size()) > size.cols)
      line.resize(static_cast<std::size_t>(std::max(size.cols, 0)));
    AppendCursorTo(out, top + i, (size.cols - static_cast<int>(line.size())) / 2 + 1);
    out += line;
  }
  shown_top_ = 1;
  shown_last_ = std::min(top + count - 1, size.rows);
  return out;
}

}  // namespace orato::platform
