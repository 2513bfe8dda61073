/*
 * Checks that scrolling carries characters and attributes up and blanks the bottom row, and that
 * the shape word decides whether the cursor is hidden.
 */
#include "orato/platform/pc_screen.h"

#include <gtest/gtest.h>

namespace orato::platform {
namespace {

TEST(PcScreenTest, ScrollUpMovesRowsAndBlanksTheBottomInTheGivenAttribute) {
  PcScreen s;
  s.At(1, 1) = {'a', 0x1E};
  s.At(2, 80) = {'b', 0x2F};
  s.At(25, 3) = {'c', 0x07};
  s.ScrollUp(0x4E);
  EXPECT_EQ(s.At(1, 80), (Cell{'b', 0x2F}));
  EXPECT_EQ(s.At(24, 3), (Cell{'c', 0x07}));
  for (int c = 1; c <= kCols; ++c) EXPECT_EQ(s.At(25, c), (Cell{' ', 0x4E})) << c;
}

TEST(PcScreenTest, CursorShapeBitFiveOfTheStartLineHides) {
  PcScreen s;
  EXPECT_FALSE(s.CursorHidden());
  // The start line is the high byte: 0x20 has bit 5 set, 0x0D has it clear.
  s.SetCursorShape(0x2000);
  EXPECT_TRUE(s.CursorHidden());
  s.SetCursorShape(0x0D0E);
  EXPECT_FALSE(s.CursorHidden());
}

}  // namespace
}  // namespace orato::platform
