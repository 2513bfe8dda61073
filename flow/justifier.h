// Widening a full line to the width by spreading extra blanks over its gaps, in passes
// whose direction alternates, as the classic formatter does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "orato/flow/pending_line.h"

namespace orato::flow {

// Of g blanks that a pass meets, n < g get one more in front of them: of the blanks met as
// numbers below x >= 1, ceil((x - 1) n / g), which is floor((x n + lift) / g) with
// lift = g - 1 - n, and 0 for x = 0. Here by multiplication, for g below kSmallBlanks:
// with c = ceil(2^32 / g), floor(y / g) = floor(y c / 2^32) for every y below 2^21
// (32 >= 21 + 10 bits), and y = x n + lift is below g^2 + g for x up to g.
inline constexpr std::size_t kSmallBlanks = std::size_t{1} << 10;
struct SmallShare {
  std::uint64_t step = 0;  // n c
  std::uint64_t base = 0;  // lift c
  SmallShare() = default;
  SmallShare(std::size_t n, std::size_t lift, std::size_t g) noexcept {
    const std::uint64_t c = ((std::uint64_t{1} << 32) + g - 1) / g;
    step = n * c;
    base = lift * c;
  }
  std::size_t Of(std::size_t x) const noexcept {
    return static_cast<std::size_t>((x * step + base) >> 32);
  }
};

// One pass that takes a line to the width, adding n < g blanks to its g (n >= 1, g below
// kSmallBlanks): the blanks it adds to each gap, from the line's first, by arithmetic alone,
// so that a writer takes every gap the same way, with no branch on where blanks land.
// Forward, the gaps up to gap k get SmallShare's count of the blanks met up to k's last, L.
// Backward, those from gap k on get that of the g - L' met from the right, L' the blanks in
// front of k: read from the left, that is the difference of -Of(g - L) at the two ends,
// and -floor(y / 2^32) = floor((2^32 - 1 - y) / 2^32), linear in L again. So the blanks
// added up to gap k's end are floor((L step + start) / 2^32), less those at L = 0; start
// is taken below 2^32, as whole 2^32 in it (which backward would keep it from going below
// 0) are not seen by the difference, and then those at L = 0 are none.
struct ShareSum {
  std::uint64_t step = 0;
  std::uint64_t start = 0;
};
inline ShareSum OnePassSum(std::size_t n, std::size_t g, bool forward) noexcept {
  constexpr std::uint64_t kLowHalf = (std::uint64_t{1} << 32) - 1;
  const SmallShare share(n, g - 1 - n, g);
  if (forward) return {share.step, share.base & kLowHalf};
  const std::uint64_t all = g * share.step + share.base;  // Of(g), scaled
  return {share.step, ~all & kLowHalf};
}

// OnePassSum read gap by gap.
class PassShares {
 public:
  PassShares() = default;
  PassShares(std::size_t n, std::size_t g, bool forward) noexcept : active_(true) {
    const ShareSum sum = OnePassSum(n, g, forward);
    step_ = sum.step;
    scaled_ = sum.start;
  }
  bool Active() const noexcept { return active_; }
  // The blanks added to the next gap, which has `blanks`.
  std::size_t Next(std::size_t blanks) noexcept {
    scaled_ += blanks * step_;
    const std::uint64_t upto = scaled_ >> 32;
    const auto added = static_cast<std::size_t>(upto - given_);
    given_ = upto;
    return added;
  }

 private:
  std::uint64_t step_ = 0;
  std::uint64_t scaled_ = 0;  // L step + start, L the blanks read
  std::uint64_t given_ = 0;   // its top half
  bool active_ = false;
};

// The blanks that justification adds to a line: to each of its gaps (per_gap, or shares
// where they are active), and in all. Empty for a line that is not widened.
struct Widening {
  std::span<const std::size_t> per_gap;
  std::size_t total = 0;
  PassShares shares;
};

// The common line in one go: no paragraph indent in front and fewer blanks to add than it
// has, so that a single whole pass takes it to the width. Its blanks, or 0 where that is
// not so.
inline std::size_t OnePassBlanks(std::span<const Gap> gaps, std::size_t n) noexcept {
  const Gap* gap = gaps.data();
  const std::size_t count = gaps.size();
  // The passes' test for the paragraph indent, with nothing added yet; most lines begin
  // with a word longer than that.
  if (1 + gap[0].position <= 3) [[unlikely]] {
    for (std::size_t k = 0; k < count && 1 + gap[k].position <= 3; ++k) {
      if (gap[k].blanks >= 5) return 0;
    }
  }
  // Two gaps a turn into two sums: the loop's own count and test were most of its cost.
  std::size_t g = 0;
  std::size_t h = 0;
  for (const Gap* const pairs_end = gap + (count & ~std::size_t{1}); gap != pairs_end; gap += 2) {
    g += gap[0].blanks;
    h += gap[1].blanks;
  }
  if (count % 2 != 0) g += gap->blanks;
  g += h;
  if (n >= g || g >= kSmallBlanks) return 0;
  return g;
}

// A line whose passes are all whole (no paragraph indent in reach: its first gap past the
// first three positions) and whose blanks to add reach those it has, which its first gap
// holds: each pass while that is so puts a blank in front of every blank but the first it
// meets, so that every gap doubles but the first or the last with blanks, from where the
// pass begins, which gets one less. After them, every gap has `times` its blanks, the
// first `first_less` fewer and `last` (the last with blanks) `last_less` fewer (the same
// gap and count where it is the first), and one last pass, if any blanks are left, shares
// `n` over the g blanks there are then, from `forward`'s direction. `next` is the
// direction after it; `most` the most blanks of a gap. times 1: not such a line.
struct DoubledLine {
  std::size_t times = 1;
  std::size_t most = 0;
  std::size_t first_less = 0;
  std::size_t last_less = 0;
  std::size_t last = 0;
  std::size_t n = 0;
  std::size_t g = 0;
  bool forward = false;
  bool next = false;
};
inline DoubledLine Doubled(std::span<const Gap> gaps, std::size_t n, bool forward) noexcept {
  if (gaps.empty() || gaps[0].blanks == 0 || 1 + gaps[0].position <= 3 ||
      n >= (std::size_t{1} << 31)) {
    return {};
  }
  std::size_t g = 0;
  std::size_t last = 0;
  std::size_t most = 0;
  for (std::size_t k = 0; k < gaps.size(); ++k) {
    g += gaps[k].blanks;
    if (gaps[k].blanks != 0) last = k;
    most = std::max(most, gaps[k].blanks);
  }
  if (g < 2 || n < g) return {};
  DoubledLine d;
  d.last = last;
  d.most = most;
  std::size_t first_size = gaps[0].blanks;
  std::size_t last_size = gaps[last].blanks;
  while (n >= g) {
    d.times *= 2;
    first_size *= 2;
    last_size *= 2;
    if (forward || last == 0) --first_size;
    if (!forward || last == 0) --last_size;
    n -= g - 1;
    g = 2 * g - 1;
    forward = !forward;
  }
  if (g >= kSmallBlanks) return {};
  d.first_less = gaps[0].blanks * d.times - first_size;
  d.last_less = gaps[last].blanks * d.times - last_size;
  d.n = n;
  d.g = g;
  d.forward = forward;
  d.next = n > 0 ? !forward : forward;
  return d;
}

class Justifier {
 public:
  // The blanks to add to each of gaps so that a line of `columns` columns takes `width`.
  // forward gives the direction of the next pass (false: right to left) and flips with
  // every pass. A line that no pass can widen (fewer than two blanks to work with) keeps
  // what it has. Valid until the next call; a call with as many gaps as any later one,
  // even one that adds nothing, leaves them with nothing to allocate.
  Widening Justify(std::span<const Gap> gaps, std::size_t columns, std::size_t width,
                   bool& forward);
  // The same, but a line that one pass takes to the width, the common one, gets shares to
  // read gap by gap in place of per_gap.
  Widening Plan(std::span<const Gap> gaps, std::size_t columns, std::size_t width, bool& forward);
  // Plan in two steps, for a writer that takes the common line its own way: the blanks of
  // a line that one pass takes to the width (OnePassBlanks; forward flipped), and 0,
  // nothing changed, for any other line; which PassesPlan then plans.
  std::size_t OnePassPlan(std::span<const Gap> gaps, std::size_t columns, std::size_t width,
                          bool& forward);
  Widening PassesPlan(std::span<const Gap> gaps, std::size_t columns, std::size_t width,
                      bool& forward) {
    const std::span<std::size_t> extra = Room(gaps.size());
    if (columns >= width || gaps.empty()) return {};
    return Passes(gaps, extra, columns, width, forward, true);
  }
  // The same, every pass blank by blank: the plain rule that Justify's whole-pass
  // arithmetic is held to.
  Widening JustifyBlankByBlank(std::span<const Gap> gaps, std::size_t columns, std::size_t width,
                               bool& forward);

 private:
  // extra_ as long as gaps, grown if need be: never shrunk, so that nothing is allocated
  // once a call has seen the most gaps.
  std::span<std::size_t> Room(std::size_t gaps) {
    if (room_ < gaps) Grow(gaps);
    return {extra_.data(), gaps};
  }
  // Out of line, so that Room's test stays small where it is inlined.
  [[gnu::noinline]] void Grow(std::size_t gaps);
  // The passes from the first, over a line that is short of the width.
  Widening Passes(std::span<const Gap> gaps, std::span<std::size_t> extra, std::size_t columns,
                  std::size_t width, bool& forward, bool whole_passes);

  std::vector<std::size_t> extra_;
  std::size_t room_ = 0;  // extra_.size(), kept where a test reads it at once
};

// Inlined, as a line's writer asks for it with every line and the common line takes a
// few steps.
[[gnu::always_inline]] inline std::size_t Justifier::OnePassPlan(std::span<const Gap> gaps,
                                                                 std::size_t columns,
                                                                 std::size_t width, bool& forward) {
  // Sized here too, so that a line of many gaps that this plan takes leaves the others
  // nothing to allocate.
  Room(gaps.size());
  if (columns >= width || gaps.empty()) return 0;
  const std::size_t g = OnePassBlanks(gaps, width - columns);
  if (g != 0) forward = !forward;
  return g;
}

[[gnu::always_inline]] inline Widening Justifier::Plan(std::span<const Gap> gaps,
                                                       std::size_t columns, std::size_t width,
                                                       bool& forward) {
  const bool pass_forward = forward;
  const std::size_t g = OnePassPlan(gaps, columns, width, forward);
  if (g == 0) return PassesPlan(gaps, columns, width, forward);
  return {{}, width - columns, PassShares(width - columns, g, pass_forward)};
}

}  // namespace orato::flow
