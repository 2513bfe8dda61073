// Whether what a terminal emulator shows is a PC screen as the terminal host is to
// show it: every cell's glyph, colours and attributes, for each way of showing.
#pragma once

#include <cstdint>
#include <string>

#include "tests/demo/golden_screen.h"
#include "tests/support/vterm_screen.h"

namespace orato::testing {

enum class Colours : std::uint8_t { kIndexed, kTrueColour, kMonochrome };

struct Look {
  Colours colours = Colours::kIndexed;
  bool ascii = false;  // glyphs as ASCII look-alikes
};

enum class Blinking : std::uint8_t {
  kEitherPhase,  // during the run: the host draws the phases, without SGR 5
  kMarked,       // after the end: visible, with SGR 5
  kSteady,       // after the end where SGR 5 means something else: visible, without it
};

// Which part of the PC screen the emulator shows, and where the shell's rows begin.
struct View {
  int top = 1;         // the PC row on the emulator's first row
  int shell_from = 0;  // from this emulator row on, blank for the shell; 0 for none
};

// The differences, one line per differing cell, at most `limit`; empty when the
// emulator shows `want` with its top-left corner at row 1, column 1 (or from PC row
// view.top on). Cells right of and below the PC screen, and the shell's rows, must be
// blank in the terminal's own colours.
std::string ScreenDifferences(const VtermScreen& vt, const golden::Screen& want, Look look,
                              Blinking blinking, View view, int limit = 8);
inline std::string ScreenDifferences(const VtermScreen& vt, const golden::Screen& want, Look look,
                                     Blinking blinking) {
  return ScreenDifferences(vt, want, look, blinking, View{});
}

// The row below the last one that shows anything (a glyph or a colour behind it),
// counted on a view from PC row `top` on: where a program's end leaves the shell.
int ShellRow(const golden::Screen& screen, int top = 1);

}  // namespace orato::testing
