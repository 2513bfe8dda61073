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

// The differences, one line per differing cell, at most `limit`; empty when the
// emulator shows `want` with its top-left corner at row 1, column 1. Cells right of and
// below the PC screen must be blank in the terminal's own colours.
std::string ScreenDifferences(const VtermScreen& vt, const golden::Screen& want, Look look,
                              Blinking blinking, int limit = 8);

}  // namespace orato::testing
