/*
 * Folds SGR parameters, left to right, into a colour state that lasts from one sequence to the
 * next, and packs it into an attribute byte on request. Bold stays apart from the foreground until
 * then, so 1;31 and 31;1 give the same result.
 */
#include "orato-fmt/sgr_state.h"

#include <cstddef>

#include "orato/platform/pc_attribute.h"

namespace orato::fmt {

using platform::BaseColour;
using platform::BrightColour;
using platform::PcColourOfAnsi;

namespace {

// 38;5;n and 48;5;n name the 16 colours as n 0-15; 38;2;r;g;b cannot be had in 16.
// Returns how many parameters after the 38 or 48 belong to it.
std::size_t ExtendedColour(std::span<const int> rest, int* colour) {
  if (rest.empty()) return 0;
  if (rest[0] == 5) {
    if (rest.size() < 2) return rest.size();
    const int n = rest[1];
    // An n of 16 or more leaves the caller's -1 in place: no colour changes, yet both parameters
    // are used up.
    if (n >= 0 && n < 16) *colour = PcColourOfAnsi(n);
    return 2;
  }
  if (rest[0] == 2) return rest.size() < 4 ? rest.size() : 4;
  return 1;
}

}  // namespace

void SgrState::Apply(std::span<const int> params) noexcept {
  if (params.empty()) {
    Reset();
    return;
  }
  for (std::size_t i = 0; i < params.size(); ++i) {
    const int p = params[i];
    if (p == 0) {
      Reset();
    } else if (p == 1) {
      bold_ = true;
    } else if (p == 22) {
      bold_ = false;
    } else if (p == 5) {
      blink_ = true;
    } else if (p == 25) {
      blink_ = false;
    } else if (p >= 30 && p <= 37) {
      fg_ = PcColourOfAnsi(p - 30);
    } else if (p == 39) {
      fg_ = 7;
    } else if (p >= 40 && p <= 47) {
      bg_ = PcColourOfAnsi(p - 40);
    } else if (p == 49) {
      bg_ = 0;
    } else if (p >= 90 && p <= 97) {
      fg_ = BrightColour(PcColourOfAnsi(p - 90));
    } else if (p >= 100 && p <= 107) {
      bg_ = PcColourOfAnsi(p - 100);  // a PC background has no intensity bit
    } else if (p == 38 || p == 48) {
      int colour = -1;
      // For 38;5;9;1 this adds 2 and the loop's own step 1, so the final 1 is read next, as bold.
      i += ExtendedColour(params.subspan(i + 1), &colour);
      if (colour >= 0) {
        if (p == 38)
          fg_ = colour;
        else
          bg_ = BaseColour(colour);
      }
    } else if (p == 58) {
      // Its arguments must be skipped too, or the 5 and 1 of 58;5;1 would turn on blink and bold.
      int ignored = -1;
      i += ExtendedColour(params.subspan(i + 1), &ignored);
    }
  }
}

std::uint8_t SgrState::Attr() const noexcept {
  return platform::MakeAttr(bold_ ? BrightColour(fg_) : fg_, bg_, blink_);
}

}  // namespace orato::fmt
