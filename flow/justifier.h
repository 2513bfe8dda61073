// Widening a full line to the width by spreading extra blanks over its gaps, in passes
// whose direction alternates, as the classic formatter does.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "orato/flow/pending_line.h"

namespace orato::flow {

class Justifier {
 public:
  // The blanks to add to each of gaps so that a line of `columns` columns takes `width`.
  // forward gives the direction of the next pass (false: right to left) and flips with
  // every pass. A line that no pass can widen (fewer than two blanks to work with) keeps
  // what it has.
  std::span<const std::size_t> Justify(std::span<const Gap> gaps, std::size_t columns,
                                       std::size_t width, bool& forward);
  // No blanks added, for a line that is not justified.
  std::span<const std::size_t> None(std::size_t gaps);

 private:
  std::vector<std::size_t> extra_;
};

}  // namespace orato::flow
