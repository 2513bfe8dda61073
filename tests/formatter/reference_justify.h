// The justification rule written out plainly, a blank at a time, as a yardstick for the
// formatter's own Justify, which works on the blanks' positions and moves whole blocks.
#pragma once

#include <cstdint>

#include "platform/text.h"

namespace orato::testing {

// The bytes of line that fill width columns, codes counting as none (width 0 as 1).
int ReferenceEffectiveWidth(const Text& line, int width);

// Justify of line at width, with the direction forward, which every pass flips. A line
// that two passes in a row, one each way, leave unchanged comes back as it is.
Text ReferenceJustify(Text line, int width, bool justify, bool& forward);

}  // namespace orato::testing
