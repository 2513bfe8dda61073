// The demonstration's golden screens drawn by an ncurses program, one page per key, so
// that bench/terminal-frames can set the bytes ncurses sends for each page beside the
// host's. It draws what the host draws in a blink cycle's visible half: the glyphs in
// their colours, blinking cells steady. 16 colours, or 24-bit ones where the terminal
// description has them (TERM=xterm-direct).
//
//   orato-ncurses-pages GOLDEN_DIR
#include <curses.h>

#include <clocale>
#include <cstdio>
#include <string>
#include <vector>

#include "orato/platform/cp437.h"
#include "orato/platform/pc_attribute.h"
#include "orato/platform/terminal/sgr.h"
#include "tests/demo/golden_screen.h"

namespace {

using orato::platform::AnsiColourIndex;
using orato::platform::Background;
using orato::platform::Foreground;
using orato::platform::kCols;
using orato::platform::kRows;

constexpr int kPages = 9;

int RgbOf(int pc) {
  const orato::platform::Rgb c = orato::platform::VgaColour(pc);
  return c.r << 16 | c.g << 8 | c.b;
}

// One colour pair for each foreground and background, made when first used.
int PairFor(std::uint8_t attr, bool direct) {
  const int fg = Foreground(attr);
  const int bg = Background(attr);
  const int pair = 1 + fg * 8 + bg;
  static std::vector<bool> made(1 + 16 * 8, false);
  if (!made[pair]) {
    if (direct) {
      init_extended_pair(pair, RgbOf(fg), RgbOf(bg));
    } else {
      init_extended_pair(pair, AnsiColourIndex(fg), AnsiColourIndex(bg));
    }
    made[pair] = true;
  }
  return pair;
}

void Draw(const orato::golden::Screen& screen, bool direct) {
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kCols; ++c) {
      const orato::platform::Cell& cell = screen.At(r, c);
      wchar_t glyph[2] = {static_cast<wchar_t>(orato::platform::Cp437CodePoint(cell.ch)), 0};
      int pair = PairFor(cell.attr, direct);
      cchar_t cc;
      setcchar(&cc, glyph, A_NORMAL, 0, &pair);
      mvadd_wch(r - 1, c - 1, &cc);
    }
  }
  curs_set(screen.cursor_visible ? 1 : 0);
  move(screen.cursor_row - 1, screen.cursor_col - 1);
  refresh();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s GOLDEN_DIR\n", argv[0]);
    return 2;
  }
  std::vector<orato::golden::Screen> pages;
  for (int page = 1; page <= kPages; ++page) {
    orato::golden::GoldenFile file;
    std::string error;
    const std::string path = std::string(argv[1]) + "/page-" + std::to_string(page) + ".txt";
    if (!orato::golden::Load(path, file, error)) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
      return 1;
    }
    pages.push_back(file.screen);
  }
  std::setlocale(LC_ALL, "");
  initscr();
  raw();
  noecho();
  start_color();
  const bool direct = COLORS >= 0x1000000;
  for (const orato::golden::Screen& page : pages) {
    Draw(page, direct);
    getch();
  }
  endwin();
  return 0;
}
