#include "orato/flow/justifier.h"

#include <algorithm>
#include <cstdint>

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

PassRange RangeOf(std::span<const Gap> gaps, std::span<const std::size_t> extra,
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

// One pass as SpreadBlanks runs it, blank by blank. The blanks that the pass meets are
// counted as they were before it: what it adds to the gap it stands at is held aside until
// it moves on.
Count BlankByBlankPass(std::span<const Gap> gaps, std::span<std::size_t> extra, const PassRange& r,
                       Count n, bool forward) noexcept {
  auto size = [&](std::size_t k) { return static_cast<Count>(gaps[k].blanks + extra[k]); };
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
                                       extra[gap++] += static_cast<std::size_t>(held);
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
                                       extra[gap--] += static_cast<std::size_t>(held);
                                       held = 0;
                                       first -= size(gap);
                                     }
                                     ++held;
                                   });
  }
  extra[gap] += static_cast<std::size_t>(held);
  return inserted;
}

// SmallShare for any g.
struct Share {
  std::size_t n;
  std::size_t lift;
  std::size_t g;
  std::size_t Of(std::size_t x) const noexcept { return (x * n + lift) / g; }
};

// The pass over the gaps by share.
template <class Shares>
void SpreadOverGaps(const Gap* gap, std::size_t* add, std::size_t count, bool forward,
                    Shares share) noexcept {
  std::size_t met = 0;    // blanks met up to the gap's last
  std::size_t given = 0;  // insertions in front of them
  auto give = [&](std::size_t k) {
    met += gap[k].blanks + add[k];
    const std::size_t upto = share.Of(met);
    add[k] += upto - given;
    given = upto;
  };
  if (forward) {
    for (std::size_t k = 0; k < count; ++k) give(k);
  } else {
    for (std::size_t k = count; k-- > 0;) give(k);
  }
}

// The same pass as BlankByBlankPass, where it counts and meets every blank of the line
// (no paragraph indent in front), in a few operations per gap rather than per blank. Of g
// blanks needing n more, SpreadBlanks puts insertion j in front of the blank met as number
// max(j, floor(j g / n)) + 1. Where n < g that is floor(j g / n) + 1 and all n go in. Where
// n >= g it is j + 1 and g - 1 go in: one in front of every blank met but the first. g
// below 2^32 keeps x n exact.
Count WholePass(std::span<const Gap> gaps, std::span<std::size_t> extra, std::size_t g,
                std::size_t n, bool forward) noexcept {
  const Gap* const gap = gaps.data();
  std::size_t* const add = extra.data();
  const std::size_t count = gaps.size();
  if (n < g) {
    const std::size_t lift = g - 1 - n;
    if (g < kSmallBlanks) {
      SpreadOverGaps(gap, add, count, forward, SmallShare(n, lift, g));
    } else {
      SpreadOverGaps(gap, add, count, forward, Share{n, lift, g});
    }
    return static_cast<Count>(n);
  }
  if (g == 0) return 0;
  for (std::size_t k = 0; k < count; ++k) add[k] += gap[k].blanks + add[k];
  // The first blank met, the first of the line or its last, gets none.
  std::size_t k = forward ? 0 : count - 1;
  while (gap[k].blanks + add[k] == 0) k = forward ? k + 1 : k - 1;
  --add[k];
  return static_cast<Count>(g - 1);
}

}  // namespace

Widening Justifier::Justify(std::span<const Gap> gaps, std::size_t columns, std::size_t width,
                            bool& forward) {
  Widening w = Plan(gaps, columns, width, forward);
  if (!w.shares.Active()) return w;
  std::size_t* const add = extra_.data();
  for (std::size_t k = 0; k < gaps.size(); ++k) add[k] = w.shares.Next(gaps[k].blanks);
  return {{add, gaps.size()}, w.total, {}};
}

Widening Justifier::JustifyBlankByBlank(std::span<const Gap> gaps, std::size_t columns,
                                        std::size_t width, bool& forward) {
  const std::span<std::size_t> extra = Room(gaps.size());
  if (columns >= width || gaps.empty()) return {};
  return Passes(gaps, extra, columns, width, forward, false);
}

void Justifier::Grow(std::size_t gaps) {
  extra_.resize(gaps);
  room_ = gaps;
}

Widening Justifier::Passes(std::span<const Gap> gaps, std::span<std::size_t> extra,
                           std::size_t columns, std::size_t width, bool& forward,
                           bool whole_passes) {
  Count total = 0;
  for (std::size_t k = 0; k < gaps.size(); ++k) {
    total += static_cast<Count>(gaps[k].blanks);
    extra[k] = 0;
  }
  bool direction = forward;
  std::size_t added = 0;
  int fruitless = 0;
  while (columns < width) {
    const PassRange r = RangeOf(gaps, extra, total);
    const Count n = static_cast<Count>(width - columns);
    const bool whole = whole_passes && n > 0 && r.not_counted == 0 && r.not_met == 0 &&
                       static_cast<std::size_t>(total) < (std::size_t{1} << 32);
    const Count inserted = whole ? WholePass(gaps, extra, static_cast<std::size_t>(total),
                                             static_cast<std::size_t>(n), direction)
                                 : BlankByBlankPass(gaps, extra, r, n, direction);
    direction = !direction;
    columns += static_cast<std::size_t>(inserted);
    added += static_cast<std::size_t>(inserted);
    total += inserted;
    fruitless = inserted == 0 ? fruitless + 1 : 0;
    if (fruitless == 2) break;
  }
  forward = direction;
  return {extra, added, {}};
}

}  // namespace orato::flow
