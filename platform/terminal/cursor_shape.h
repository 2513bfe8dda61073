// The terminal's cursor shapes (DECSCUSR codes) and the PC's (a start and an end scan
// line in one word), each as the nearest of the other.
#pragma once

#include <cstdint>
#include <optional>

#include "orato/platform/pc_screen.h"

namespace orato::platform {

// DECSCUSR: 0 the terminal's default, 1/2 block, 3/4 underline, 5/6 bar (odd ones
// blink).
inline constexpr int kDefaultCursor = 0;

// The PC shape for a terminal shape: the adapter's own cursor for the default and the
// underline, the whole cell for a block, and the lower half, the usual insert-mode
// cursor of PC programs, for a bar.
std::uint16_t PcShapeOf(int decscusr, Adapter adapter);

// The terminal shape for a PC shape that shows: a block when it covers nearly the
// whole cell, an underline when a quarter or less, else a bar; always a blinking one,
// as the PC's cursor blinks. None for a hidden shape.
std::optional<int> DecscusrOf(std::uint16_t pc_shape, Adapter adapter);

// The shapes of one run: the one the terminal had at start (when it said), which is
// given back exactly whenever the PC's shape is the one it was mapped to.
class CursorShapes {
 public:
  CursorShapes() = default;
  CursorShapes(std::optional<int> found, Adapter adapter);

  std::uint16_t start_shape() const { return start_shape_; }

  // The DECSCUSR code to show for the PC's shape; none to leave the terminal's shape
  // as it was found, when the terminal did not say what that was.
  std::optional<int> CodeFor(std::uint16_t pc_shape) const;

 private:
  std::optional<int> found_;
  Adapter adapter_ = Adapter::kColour;
  std::uint16_t start_shape_ = PcScreen::kColourCursor;
};

}  // namespace orato::platform
