#include "orato/platform/terminal/cursor_shape.h"

namespace orato::platform {
namespace {

// Scan lines of a character cell: 8 on a colour adapter's BIOS, 14 on a monochrome one.
int CellLines(Adapter adapter) {
  return adapter == Adapter::kMonochrome ? 14 : 8;
}

std::uint16_t Shape(int start, int end) {
  return static_cast<std::uint16_t>(start << 8 | end);
}

}  // namespace

std::uint16_t PcShapeOf(int decscusr, Adapter adapter) {
  const int last = CellLines(adapter) - 1;
  switch (decscusr) {
    case 1:
    case 2:
      return Shape(0, last);
    case 5:
    case 6:
      return Shape(CellLines(adapter) / 2, last);
    default:  // the default, the underlines and codes yet unknown
      return adapter == Adapter::kMonochrome ? PcScreen::kMonoCursor : PcScreen::kColourCursor;
  }
}

std::optional<int> DecscusrOf(std::uint16_t pc_shape, Adapter adapter) {
  const int start = (pc_shape >> 8) & 0x1F;
  const int end = pc_shape & 0x1F;
  // A start line past the end draws nothing on an EGA or VGA.
  if ((pc_shape & PcScreen::kHiddenBit) != 0 || start > end) return std::nullopt;
  const int lines = CellLines(adapter);
  const int height = end - start + 1;
  if (height >= lines - 1) return 1;
  if (height * 4 <= lines) return 3;
  return 5;
}

CursorShapes::CursorShapes(std::optional<int> found, Adapter adapter)
    : found_(found), adapter_(adapter), start_shape_(PcShapeOf(found.value_or(0), adapter)) {}

std::optional<int> CursorShapes::CodeFor(std::uint16_t pc_shape) const {
  if (pc_shape == start_shape_) return found_;
  return DecscusrOf(pc_shape, adapter_);
}

}  // namespace orato::platform
