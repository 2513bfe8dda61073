#include "orato/flow/justifier.h"

#include <algorithm>

#include "orato/formatter/blank_spread.h"

namespace orato::flow {
namespace {

using Count = std::ptrdiff_t;

// A pass counts the blanks from position max(Start, 1) on and, left to right, meets those
// from Start + 1 on, Start being 5 when the line begins with the paragraph indent (the
// first run of five blanks begins at position 1, 2 or 3) and 0 otherwise. Gap k's first
// blank stands at position 1 + its position + the blanks added to the gaps before it.
struct PassRange {
  Count not_counted = 0;  // blanks in front of position max(Start, 1)
  Count not_met = 0;      // blanks in front of position Start + 1
  Count total = 0;
};

PassRange RangeOf(std::span<const Gap> gaps, const std::vector<std::size_t>& extra,
                  Count total) noexcept {
  PassRange r;
  r.total = total;
  // Only a gap that begins within the first three positions can be the indent, and only
  // blanks before position 6 are left out; positions grow along the line.
  bool indent = false;
  std::size_t added = 0;
  for (std::size_t k = 0; k < gaps.size() && 1 + gaps[k].position + added <= 3; ++k) {
    if (gaps[k].blanks + extra[k] >= 5) {
      indent = true;
      break;
    }
    added += extra[k];
  }
  if (!indent) return r;
  added = 0;
  for (std::size_t k = 0; k < gaps.size(); ++k) {
    const std::size_t at = 1 + gaps[k].position + added;
    if (at >= 6) break;
    const std::size_t last = at + gaps[k].blanks + extra[k];  // one past its last blank
    r.not_counted +=
        static_cast<Count>(std::min(last, std::size_t{5}) - std::min(at, std::size_t{5}));
    r.not_met += static_cast<Count>(std::min(last, std::size_t{6}) - at);
    added += extra[k];
  }
  return r;
}

}  // namespace

std::span<const std::size_t> Justifier::None(std::size_t gaps) {
  extra_.assign(gaps, 0);
  return extra_;
}

std::span<const std::size_t> Justifier::Justify(std::span<const Gap> gaps, std::size_t columns,
                                                std::size_t width, bool& forward) {
  extra_.assign(gaps.size(), 0);
  Count total = 0;
  for (const Gap& g : gaps) total += static_cast<Count>(g.blanks);
  int fruitless = 0;
  while (columns < width && !gaps.empty()) {
    const PassRange r = RangeOf(gaps, extra_, total);
    const Count n = static_cast<Count>(width - columns);
    auto size = [&](std::size_t k) { return static_cast<Count>(gaps[k].blanks + extra_[k]); };
    // The blanks that the pass meets are counted as they were before it: what it adds to
    // the gap it stands at is held aside until it moves on.
    std::size_t gap = 0;
    Count held = 0;
    Count inserted = 0;
    if (forward) {
      Count first = 0;  // index of gap's first blank
      inserted = SpreadBlanks<Count>(r.total - r.not_counted, n, r.total - r.not_met,
                                     [&](Count, Count seen) {
                                       const Count index = r.not_met + seen;
                                       while (index >= first + size(gap)) {
                                         first += size(gap);
                                         extra_[gap++] += static_cast<std::size_t>(held);
                                         held = 0;
                                       }
                                       ++held;
                                     });
    } else {
      gap = gaps.size() - 1;
      Count first = r.total - size(gap);
      inserted = SpreadBlanks<Count>(r.total - r.not_counted, n, r.total - r.not_counted,
                                     [&](Count, Count seen) {
                                       const Count index = r.total - 1 - seen;
                                       while (index < first) {
                                         extra_[gap--] += static_cast<std::size_t>(held);
                                         held = 0;
                                         first -= size(gap);
                                       }
                                       ++held;
                                     });
    }
    extra_[gap] += static_cast<std::size_t>(held);
    forward = !forward;
    columns += static_cast<std::size_t>(inserted);
    total += inserted;
    fruitless = inserted == 0 ? fruitless + 1 : 0;
    if (fruitless == 2) break;
  }
  return extra_;
}

}  // namespace orato::flow
