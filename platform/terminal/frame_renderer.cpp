#include "orato/platform/terminal/frame_renderer.h"

#include <algorithm>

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

std::string FrameRenderer::Draw(const ScreenImage& next, TerminalSize size, BlinkPhase phase,
                                bool last) {
  const int top = ViewTop(next, size);
  if (top != shown_top_) shown_.reset();  // the view moved: all rows show others
  const bool full = !shown_.has_value();
  const int rows = std::min(size.rows, kRows);
  const int cols = std::min(size.cols, kCols);
  const bool mono = options_.colour == ColourMode::kMonochrome;
  ScreenImage shown = next;
  for (Cell& c : shown.cells) c = Displayed(c, phase, last);

  std::string out;
  if (full) AppendClearScreen(out);
  // Hidden before drawing, shown only after, so that it never runs across the screen.
  if (!next.cursor_visible && (full || shown_->cursor_visible)) out += esc::kHideCursor;
  const std::size_t before_cells = out.size();

  auto append_cell = [&](std::string& to, int& pen, const Cell& cell) {
    AppendSgrChange(to, pen, cell.attr, options_.colour);
    pen = cell.attr;
    if (mono && MonochromeLook(cell.attr).blank) {
      to += ' ';
    } else if (options_.utf8) {
      to += Cp437Utf8(cell.ch);
    } else {
      to += Cp437Ascii(cell.ch);
    }
  };
  // Only the blink phase changed: nothing but the blinking cells is to be touched.
  const bool phase_only = !full && last_cells_ == next.cells;
  int pen = kUnknownPen;
  // Terminal row r + 1 shows PC row top + r.
  for (int r = 0; r < rows; ++r) {
    const auto first = static_cast<std::size_t>((top - 1 + r) * kCols);
    const Cell* row = &shown.cells[first];
    const Cell* old = full ? nullptr : &shown_->cells[first];
    auto changed = [&](int c) { return old == nullptr || row[c] != old[c]; };
    int c = 0;
    while (c < cols) {
      if (!changed(c)) {
        ++c;
        continue;
      }
      // A run of changed cells, placed by a cursor move of its own: glyph widths are
      // the terminal's guess and are never trusted across runs.
      AppendCursorTo(out, r + 1, c + 1);
      for (;;) {
        for (; c < cols && changed(c); ++c) append_cell(out, pen, row[c]);
        int next_change = c;
        while (next_change < cols && !changed(next_change)) ++next_change;
        if (next_change >= cols || phase_only) break;
        // A few unchanged cells cost less to write again than a cursor move past them.
        std::string gap;
        int gap_pen = pen;
        for (int g = c; g < next_change; ++g) append_cell(gap, gap_pen, row[g]);
        std::string move;
        AppendCursorTo(move, r + 1, next_change + 1);
        if (gap.size() >= move.size()) break;
        out += gap;
        pen = gap_pen;
        c = next_change;
      }
    }
  }
  last_cells_ = next.cells;
  shown_top_ = top;
  shown_last_ = 0;
  for (int r = rows; r >= 1 && shown_last_ == 0; --r) {
    if (RowShows(shown.cells, top - 1 + r, cols)) shown_last_ = r;
  }

  if (last) {
    shown_ = shown;
    return out;
  }
  const bool drew = out.size() > before_cells;
  const bool moved =
      full || shown_->cursor_row != next.cursor_row || shown_->cursor_col != next.cursor_col;
  if (drew || moved) {
    AppendCursorTo(out, std::clamp(next.cursor_row - top + 1, 1, rows),
                   std::clamp(next.cursor_col, 1, cols));
  }
  if (next.cursor_visible) AppendShape(out, options_.shapes.CodeFor(next.cursor_shape));
  if (next.cursor_visible && (full || !shown_->cursor_visible)) out += esc::kShowCursor;
  shown_ = shown;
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
