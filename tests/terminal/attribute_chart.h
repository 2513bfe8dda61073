// A test program's screen that holds every attribute and every glyph: rows 1 to 16
// show the attributes 0x00 to 0xFF, sixteen to a row, five cells each; rows 18 to 21
// the 256 glyphs in light grey on black.
#pragma once

#include "tests/demo/golden_screen.h"

namespace orato::testing {

golden::Screen AttributeChart();

}  // namespace orato::testing
