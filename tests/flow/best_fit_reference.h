// The plain rule beside BestFitBreaker: the least badness of a paragraph's breaks, with
// every line from every break to every later one weighed afresh, in quadratic time.
#pragma once

#include <cstddef>

#include "orato/flow/line_breaker.h"
#include "orato/flow/pending_line.h"

namespace orato::testing {

double ReferenceBestBadness(const flow::PendingLine& paragraph, std::size_t width,
                            LongWords long_words);

}  // namespace orato::testing
