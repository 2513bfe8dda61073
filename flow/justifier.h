// Widening a full line to the width by spreading extra blanks over its gaps, in passes
// whose direction alternates, as the classic formatter does.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "orato/flow/pending_line.h"

namespace orato::flow {

// The blanks that justification adds to a line: to each of its gaps, and in all. Empty
// for a line that is not widened.
struct Widening {
  std::span<const std::size_t> per_gap;
  std::size_t total = 0;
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
