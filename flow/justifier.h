// Widening a full line to the width by spreading extra blanks over its gaps, in passes
// whose direction alternates, as the classic formatter does.
#pragma once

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

// One pass that takes a line to the width, adding n < g blanks to its g: the blanks it
// adds to each gap, from the line's first, worked out as they are read.
class PassShares {
 public:
  PassShares() = default;
  PassShares(std::size_t n, std::size_t g, bool forward) noexcept
      : share_(n, g - 1 - n, g),
        // Right to left, the blanks met up to a gap's last are those from its first on:
        // g - x of them, x the blanks up to its first from the left.
        from_end_(g * share_.step + share_.base),
        last_(forward ? 0 : n),
        forward_(forward),
        active_(true) {}
  bool Active() const noexcept { return active_; }
  bool Forward() const noexcept { return forward_; }
  // The blanks added to the next gap, which has `blanks`; forward as Forward() says.
  template <bool forward>
  std::size_t Next(std::size_t blanks) noexcept {
    met_ += blanks;
    if constexpr (forward) {
      const std::size_t now = share_.Of(met_);
      const std::size_t added = now - last_;
      last_ = now;
      return added;
    } else {
      const auto now = static_cast<std::size_t>((from_end_ - met_ * share_.step) >> 32);
      const std::size_t added = last_ - now;
      last_ = now;
      return added;
    }
  }
  std::size_t Next(std::size_t blanks) noexcept {
    return forward_ ? Next<true>(blanks) : Next<false>(blanks);
  }

 private:
  SmallShare share_;
  std::uint64_t from_end_ = 0;  // share_.Of(g - x) is (from_end_ - x step) / 2^32
  std::size_t met_ = 0;         // blanks of the gaps read
  std::size_t last_ = 0;        // insertions up to the last gap read, in the pass's order
  bool forward_ = true;
  bool active_ = false;
};

// The blanks that justification adds to a line: to each of its gaps (per_gap, or shares
// where they are active), and in all. Empty for a line that is not widened.
struct Widening {
  std::span<const std::size_t> per_gap;
  std::size_t total = 0;
  PassShares shares;
};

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
  // The same, every pass blank by blank: the plain rule that Justify's whole-pass
  // arithmetic is held to.
  Widening JustifyBlankByBlank(std::span<const Gap> gaps, std::size_t columns, std::size_t width,
                               bool& forward);

 private:
  // extra_ as long as gaps, grown if need be.
  std::span<std::size_t> Room(std::size_t gaps);
  // The passes from the first, over a line that is short of the width.
  Widening Passes(std::span<const Gap> gaps, std::span<std::size_t> extra, std::size_t columns,
                  std::size_t width, bool& forward, bool whole_passes);

  std::vector<std::size_t> extra_;
};

}  // namespace orato::flow
