/*
 * Shifts the whole grid up one row in place; the cursor does not move with it.
 */
#include "orato/platform/pc_screen.h"

#include <algorithm>

namespace orato::platform {

void PcScreen::ScrollUp(std::uint8_t attr) {
  std::copy(cells_.begin() + kCols, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kCols, cells_.end(), Cell{' ', attr});
}

}  // namespace orato::platform
