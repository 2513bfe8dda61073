#include "platform/terminal/frame_renderer.h"

#include <algorithm>

#include "platform/terminal/cp437.h"

namespace orato::platform {
namespace {

constexpr const char* kHideCursor = "\x1b[?25l";
constexpr const char* kShowCursor = "\x1b[?25h";
// Pen reset, cursor home, erase to the end of the screen: a blank screen without
// erasing the whole display, which some terminals copy into the scrollback.
constexpr const char* kClearScreen = "\x1b[0m\x1b[H\x1b[J";

void AppendCursorTo(std::string& out, int row, int col) {
  out += "\x1b[";
  out += std::to_string(row);
  out += ';';
  out += std::to_string(col);
  out += 'H';
}

}  // namespace

ScreenImage ScreenImage::Of(const PcScreen& screen) {
  ScreenImage image;
  image.cells = screen.Cells();
  image.cursor_row = screen.CursorRow();
  image.cursor_col = screen.CursorCol();
  image.cursor_visible = !screen.CursorHidden();
  return image;
}

std::string FrameRenderer::Opening(TerminalSize size) {
  std::string out = "\x1b[0m";
  AppendCursorTo(out, size.rows, 1);
  out.append(static_cast<std::size_t>(size.rows), '\n');
  out += "\x1b[H";
  return out;
}

std::string FrameRenderer::Render(const ScreenImage& next, TerminalSize size) {
  if (!size.Fits()) {
    if (notice_for_ == size) return {};
    shown_.reset();
    notice_for_ = size;
    return Notice(size);
  }
  notice_for_.reset();
  return Draw(next, size, /*place_cursor=*/true);
}

std::string FrameRenderer::RenderLast(const ScreenImage& next, TerminalSize size) {
  if (!size.Fits()) Invalidate();
  notice_for_.reset();
  std::string out = Draw(next, size, /*place_cursor=*/false);
  out += TerminalRestore(std::clamp(next.cursor_row, 1, std::min(size.rows, kRows)),
                         std::clamp(next.cursor_col, 1, std::min(size.cols, kCols)));
  return out;
}

std::string FrameRenderer::Draw(const ScreenImage& next, TerminalSize size, bool place_cursor) {
  const bool full = !shown_.has_value();
  const int rows = std::min(size.rows, kRows);
  const int cols = std::min(size.cols, kCols);
  std::string out;
  if (full) out += kClearScreen;
  // Hidden before drawing, shown only after, so that it never runs across the screen.
  if (!next.cursor_visible && (full || shown_->cursor_visible)) out += kHideCursor;
  const std::size_t before_cells = out.size();

  int pen = kUnknownPen;
  for (int r = 0; r < rows; ++r) {
    const Cell* row = &next.cells[static_cast<std::size_t>(r * kCols)];
    const Cell* old = full ? nullptr : &shown_->cells[static_cast<std::size_t>(r * kCols)];
    int c = 0;
    while (c < cols) {
      if (old != nullptr && row[c] == old[c]) {
        ++c;
        continue;
      }
      // A run of changed cells, placed by a cursor move of its own: glyph widths are
      // the terminal's guess and are never trusted across runs.
      AppendCursorTo(out, r + 1, c + 1);
      for (; c < cols && (old == nullptr || row[c] != old[c]); ++c) {
        AppendSgr(out, pen, row[c].attr, mode_);
        pen = row[c].attr;
        out += Cp437Utf8(row[c].ch);
      }
    }
  }

  if (!place_cursor) {
    shown_ = next;
    return out;
  }
  const bool drew = out.size() > before_cells;
  const bool moved =
      full || shown_->cursor_row != next.cursor_row || shown_->cursor_col != next.cursor_col;
  if (drew || moved) {
    AppendCursorTo(out, std::clamp(next.cursor_row, 1, rows), std::clamp(next.cursor_col, 1, cols));
  }
  if (next.cursor_visible && (full || !shown_->cursor_visible)) out += kShowCursor;
  shown_ = next;
  return out;
}

std::string FrameRenderer::Notice(TerminalSize size) {
  const std::string has = std::to_string(size.cols) + "x" + std::to_string(size.rows);
  const std::string needs = "needs " + std::to_string(kCols) + "x" + std::to_string(kRows);
  std::string one_line = "Terminal size " + has + ", " + needs;
  std::string lines[2] = {std::move(one_line), {}};
  if (static_cast<int>(lines[0].size()) > size.cols && size.rows >= 2) {
    lines[0] = "Terminal size " + has;
    lines[1] = needs;
  }
  std::string out = kClearScreen;
  out += kHideCursor;
  const int count = lines[1].empty() ? 1 : 2;
  const int top = std::max(1, (size.rows - count) / 2 + 1);
  for (int i = 0; i < count; ++i) {
    std::string& line = lines[i];
    if (static_cast<int>(line.size()) > size.cols)
      line.resize(static_cast<std::size_t>(std::max(size.cols, 0)));
    AppendCursorTo(out, top + i, (size.cols - static_cast<int>(line.size())) / 2 + 1);
    out += line;
  }
  return out;
}

std::string TerminalRestore(int row, int col) {
  std::string out = "\x1b[0m\x1b[0 q";
  AppendCursorTo(out, row, col);
  out += kShowCursor;
  return out;
}

}  // namespace orato::platform
