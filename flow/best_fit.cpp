#include "orato/flow/best_fit.h"

#include <limits>

namespace orato::flow {
namespace {

constexpr double kUnreached = std::numeric_limits<double>::infinity();

double Square(std::size_t n) noexcept {
  const auto d = static_cast<double>(n);
  return d * d;
}

}  // namespace

double LineBadness(std::size_t columns, std::size_t blanks, std::size_t width, bool last) noexcept {
  if (last) {
    const std::size_t quarter = width / 4;
    return columns < quarter ? Square(quarter - columns) : 0;
  }
  // In units of an empty line's squared slack, so that the weights hold at any width.
  constexpr double kLine = 6000;      // a line more is worse than almost any unevenness
  constexpr double kUneven = 12;      // gaps that differ by one
  constexpr double kPiled = 60;       // per square of the blanks a second pass piles up
  constexpr double kUnwidened = 600;  // a line the passes leave short
  const double unit = Square(width);
  const std::size_t slack = columns < width ? width - columns : 0;
  const double badness = kLine * unit + Square(slack);
  if (slack == 0) return badness;
  // Orato's passes cannot widen a line with fewer than two blanks; one pass puts at most a
  // blank into each blank but one, evenly; the next counts the blanks it widened twice.
  if (blanks <= 1) return badness + kUnwidened * unit;
  if (slack < blanks) return badness + kUneven * unit;
  return badness + 2 * kUneven * unit + kPiled * unit * Square(slack - blanks + 1);
}

double CutBadness(std::size_t width) noexcept {
  return Square(width);
}

void BestFitBreaker::SetLongWords(LongWords long_words) noexcept {
  long_words_ = long_words;
  valid_ = false;
}

std::optional<Split> BestFitBreaker::FirstLine(const PendingLine& pending, std::size_t width,
                                               bool paragraph_ends) {
  if (valid_ && (width != width_ || pending.Bytes().size() != expect_bytes_)) valid_ = false;
  if (!valid_) {
    const std::size_t bytes = pending.Bytes().size();
    if (paragraph_ends) {
      window_floor_ = 0;
    } else if ((pending.Columns() / kWindowLines < width && bytes <= kWindowBytes) ||
               bytes < window_floor_) {
      return std::nullopt;
    }
    Plan(pending, width);
    if (plan_.empty()) return GreedyBreaker(long_words_).FirstLine(pending, width, paragraph_ends);
    // A window keeps its second half, whose breaks the text to come may still change.
    to_commit_ = paragraph_ends ? plan_.size() : plan_.size() / 2;
    // A window that gives no line (one word kept whole) is weighed again only once the
    // text has grown by a quarter, so that waiting stays linear.
    window_floor_ = to_commit_ == 0 ? bytes + bytes / 4 + 1 : 0;
    cuts_left_ = plan_.back().cuts;
    gaps_gone_ = 0;
    width_ = width;
    valid_ = true;
  }
  if (to_commit_ == 0) {
    valid_ = false;
    return std::nullopt;
  }
  if (cuts_left_ > 0) {
    --cuts_left_;
    return Taken(pending, HardCut(pending, width));
  }
  const Line line = plan_.back();
  if (line.end_gap == kToEnd) {
    // The last line: what is left is written whole.
    valid_ = false;
    return std::nullopt;
  }
  plan_.pop_back();
  --to_commit_;
  cuts_left_ = plan_.empty() ? 0 : plan_.back().cuts;
  return Taken(pending, SplitAtGap(pending, line.end_gap - gaps_gone_));
}

Split BestFitBreaker::Taken(const PendingLine& pending, const Split& split) noexcept {
  expect_bytes_ = pending.Bytes().size() - split.rest;
  gaps_gone_ += split.rest_gaps;
  // Nothing more to write once only the last line, uncut, is left: a later call is for
  // other text.
  if (to_commit_ == 0 || plan_.empty() || (cuts_left_ == 0 && plan_.back().end_gap == kToEnd)) {
    valid_ = false;
  }
  return split;
}

void BestFitBreaker::Plan(const PendingLine& pending, std::size_t width) {
  const auto gaps = pending.Gaps();
  const std::size_t breaks = gaps.size() + 1;  // break j + 1 is at gap j
  const std::size_t end = breaks;              // the paragraph's end, as a break
  auto start_column = [&](std::size_t j) {
    return j == 0 ? 0 : gaps[j - 1].column + gaps[j - 1].blanks;
  };
  auto end_column = [&](std::size_t b) { return b < end ? gaps[b - 1].column : pending.Columns(); };

  first_end_.resize(breaks);
  cut_rest_.resize(breaks);
  cuts_.resize(breaks);
  cut_cost_.resize(breaks);
  for (std::size_t j = 0; j < breaks; ++j) {
    std::size_t b = j + 1;
    while (b < end && end_column(b) <= start_column(j)) ++b;
    first_end_[j] = b;
    cuts_[j] = 0;
    cut_cost_[j] = 0;
    std::size_t rest = end_column(b) - start_column(j);
    if (rest > width && long_words_ == LongWords::kCut) {
      // Cut where each line is full, as HardCut will.
      std::size_t at = j == 0 ? 0 : gaps[j - 1].End();
      while (rest > width) {
        const FitCut cut = CutToFit(pending, at, width);
        at += cut.bytes;
        rest -= cut.columns;
        ++cuts_[j];
        cut_cost_[j] += LineBadness(cut.columns, 0, width, false) + CutBadness(width);
      }
    }
    cut_rest_[j] = rest;
  }

  blanks_before_.resize(breaks);
  blanks_before_[0] = 0;
  for (std::size_t k = 0; k < gaps.size(); ++k) {
    // A paragraph indent, at column 0, is not widened.
    blanks_before_[k + 1] = blanks_before_[k] + (gaps[k].column == 0 ? 0 : gaps[k].blanks);
  }
  cost_.assign(breaks + 1, kUnreached);
  from_.resize(breaks + 1);
  cost_[0] = 0;
  for (std::size_t b = 1; b <= end; ++b) {
    const bool last = b == end;
    const std::size_t end_at = end_column(b);
    auto relax = [&](std::size_t j, double badness) {
      const double c = cost_[j] + badness;
      if (c < cost_[b]) {
        cost_[b] = c;
        from_[b] = j;
      }
    };
    for (std::size_t j = b; j-- > 0;) {
      const std::size_t blanks = blanks_before_[b - 1] - blanks_before_[j];
      const std::size_t start = start_column(j);
      const std::size_t columns = end_at - start;
      if (columns == 0) continue;  // no empty lines
      // An earlier line that begins with the same word (behind an indent) may still do.
      const bool same_word = j > 0 && first_end_[j - 1] == first_end_[j];
      const std::size_t first = end_column(first_end_[j]) - start;
      if (first > width) {
        // A word wider than the line begins this one, and no earlier line can hold it.
        if (long_words_ == LongWords::kCut) {
          const std::size_t cut_columns = columns - first + cut_rest_[j];
          if (cut_columns <= width) {
            relax(j, cut_cost_[j] + LineBadness(cut_columns, blanks, width, last));
          }
        } else if (b == first_end_[j]) {
          relax(j, LineBadness(columns, blanks, width, last));
        }
        if (same_word) continue;
        break;
      }
      if (columns <= width) {
        relax(j, LineBadness(columns, blanks, width, last));
      } else if (!same_word) {
        break;
      }
    }
  }

  plan_.clear();
  planned_badness_ = cost_[end];
  if (cost_[end] == kUnreached) return;
  for (std::size_t b = end; b > 0;) {
    const std::size_t j = from_[b];
    plan_.push_back({b == end ? kToEnd : b - 1, cuts_[j]});
    b = j;
  }
}

}  // namespace orato::flow
