#include "tests/flow/best_fit_reference.h"

#include <algorithm>
#include <limits>
#include <vector>

#include "orato/flow/best_fit.h"

namespace orato::testing {

double ReferenceBestBadness(const flow::PendingLine& paragraph, std::size_t width,
                            LongWords long_words) {
  const auto gaps = paragraph.Gaps();
  const std::size_t n = gaps.size();
  // A line begins at the text's start (0) or after gap j - 1 (j), and ends at gap b - 1
  // (b) or at the text's end (n + 1).
  auto begins = [&](std::size_t j) { return j == 0 ? 0 : gaps[j - 1].column + gaps[j - 1].blanks; };
  auto ends = [&](std::size_t b) { return b <= n ? gaps[b - 1].column : paragraph.Columns(); };
  const double none = std::numeric_limits<double>::infinity();
  const flow::LineBadness badness(width);
  std::vector<double> best(n + 2, none);
  best[0] = 0;
  for (std::size_t b = 1; b <= n + 1; ++b) {
    for (std::size_t j = 0; j < b; ++j) {
      if (best[j] == none) continue;
      const std::size_t columns = ends(b) - begins(j);
      std::size_t blanks = 0;
      std::size_t inner = 0;
      // Those of the gaps inside the line, not of those where it begins.
      for (std::size_t k = j; k + 1 < b; ++k) {
        if (gaps[k].column <= begins(j)) continue;
        blanks += gaps[k].blanks;
        ++inner;
      }
      // The line's first word runs to the first gap past where the line begins.
      std::size_t word_end = j;
      std::size_t leading = 0;  // blanks in front of it
      while (word_end < n && gaps[word_end].column <= begins(j)) leading += gaps[word_end++].blanks;
      const std::size_t word = ends(word_end + 1) - begins(j);
      const bool last = b == n + 1;
      double cost = 0;
      if (columns == 0) {
        // Only the empty line in front of a word too wide to stand behind the indent.
        if (b != j + 1 || b > n || gaps[j].blanks == 0 || word <= width) continue;
        cost = badness(0, 0, 0, last);
      } else if (word <= width) {
        if (columns > width) continue;
        cost = badness(columns, inner, blanks, last);
      } else if (long_words == LongWords::kKeep) {
        if (b != word_end + 1) continue;
        cost = badness(columns, inner, blanks, last);
      } else if (leading >= width) {
        continue;  // its first cut would hold blanks only
      } else {
        std::size_t left = word;
        std::size_t at = j == 0 ? 0 : gaps[j - 1].End();
        while (left > width) {
          const flow::FitCut cut = flow::CutToFit(paragraph, at, width);
          at += cut.bytes;
          left -= cut.columns;
          cost += badness(cut.columns, 0, 0, false) + badness.Cut();
        }
        if (left == 0) {
          // Cut whole: the line ends with the cuts.
          if (b != word_end + 1) continue;
          if (last) cost += badness(0, 0, 0, true);
        } else {
          if (columns - word + left > width) continue;
          cost += badness(columns - word + left, inner, blanks, last);
        }
      }
      best[b] = std::min(best[b], best[j] + cost);
    }
  }
  return best[n + 1];
}

}  // namespace orato::testing
