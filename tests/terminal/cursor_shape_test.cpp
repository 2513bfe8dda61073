/*
 * Checks the conversion between DECSCUSR cursor codes and PC cursor shapes in both directions, for
 * colour and monochrome adapters. The shape alone cannot tell steady from blinking, so
 * CursorShapes also keeps the code it was built with and returns it for the starting shape.
 */
#include "orato/platform/terminal/cursor_shape.h"

#include <gtest/gtest.h>

namespace orato::platform {
namespace {

TEST(CursorShapeTest, TerminalShapesBecomePcShapesAndBack) {
  struct Case {
    int decscusr;
    Adapter adapter;
    std::uint16_t pc;
    int back;  // blinking, as the PC's cursor is
  };
  const Case cases[] = {
      {0, Adapter::kColour, 0x0607, 3},     {1, Adapter::kColour, 0x0007, 1},
      {2, Adapter::kColour, 0x0007, 1},     {3, Adapter::kColour, 0x0607, 3},
      {4, Adapter::kColour, 0x0607, 3},     {5, Adapter::kColour, 0x0407, 5},
      {6, Adapter::kColour, 0x0407, 5},     {0, Adapter::kMonochrome, 0x0B0C, 3},
      {2, Adapter::kMonochrome, 0x000D, 1}, {6, Adapter::kMonochrome, 0x070D, 5},
      {9, Adapter::kColour, 0x0607, 3},  // unknown codes: the default
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PcShapeOf(c.decscusr, c.adapter), c.pc) << c.decscusr;
    // Steadiness is lost on the way back: code 2 gives 0x0007, which returns as 1.
    EXPECT_EQ(DecscusrOf(c.pc, c.adapter), c.back) << c.decscusr;
  }
  EXPECT_EQ(DecscusrOf(0x2000, Adapter::kColour), std::nullopt);  // hidden
  EXPECT_EQ(DecscusrOf(0x0700, Adapter::kColour), std::nullopt);  // start past end
  EXPECT_EQ(DecscusrOf(0x0107, Adapter::kColour), 1);
}

TEST(CursorShapeTest, TheShapeFoundIsGivenBackExactly) {
  const CursorShapes steady_block(2, Adapter::kColour);
  EXPECT_EQ(steady_block.start_shape(), 0x0007);
  EXPECT_EQ(steady_block.CodeFor(0x0007), 2);  // not the 1 that the shape alone gives
  EXPECT_EQ(steady_block.CodeFor(0x0607), 3);
  const CursorShapes unknown(std::nullopt, Adapter::kColour);
  // With no code known at the start, the starting shape yields none rather than a guess.
  EXPECT_EQ(unknown.CodeFor(unknown.start_shape()), std::nullopt);
  EXPECT_EQ(unknown.CodeFor(0x0007), 1);
}

}  // namespace
}  // namespace orato::platform
