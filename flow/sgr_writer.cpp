#include "orato/flow/sgr_writer.h"

#include <cstdint>

#include "orato/platform/sgr_sequence.h"

namespace orato::flow {
namespace {

void AddInk(platform::SgrWriter& w, const Ink& ink, bool background) noexcept {
  const int offset = background ? 10 : 0;
  switch (ink.kind) {
    case Ink::Kind::kDefault:
      return;
    case Ink::Kind::kPc:
      // 30-37 and 90-97; ten more for a background, the bright ones 100-107.
      w.Add(platform::SgrForeground(ink.a & 0x0F) + offset);
      return;
    case Ink::Kind::kIndex:
      w.Add(platform::kSgrForegroundRgb + offset);
      w.Add(5);
      w.Add(ink.a);
      return;
    case Ink::Kind::kRgb:
      w.AddRgb(platform::kSgrForegroundRgb + offset, ink.a, ink.g, ink.b);
      return;
  }
}

}  // namespace

std::size_t WriteStyleSgr(const Style& style, char* out) noexcept {
  static constexpr struct {
    Style::Attribute attribute;
    int code;
  } kCodes[] = {
      {Style::kBold, platform::kSgrBold},
      {Style::kDim, 2},
      {Style::kItalic, 3},
      {Style::kUnderline, platform::kSgrUnderline},
      {Style::kBlink, platform::kSgrBlink},
      {Style::kReverse, platform::kSgrReverse},
      {Style::kStrike, 9},
  };
  platform::SgrWriter w(out);
  w.Add(platform::kSgrResetCode);  // from a known state, whatever was set before
  for (const auto& c : kCodes) {
    if (style.Has(c.attribute)) w.Add(c.code);
  }
  AddInk(w, style.Foreground(), false);
  AddInk(w, style.Background(), true);
  return w.Finish();
}

}  // namespace orato::flow
