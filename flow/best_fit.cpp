#include "orato/flow/best_fit.h"

#include <cstdint>
#include <limits>

namespace orato::flow {
namespace {

constexpr double kUnreached = std::numeric_limits<double>::infinity();

// Through a signed integer, which converts in one instruction.
double AsDouble(std::size_t n) noexcept {
  return static_cast<double>(static_cast<std::int64_t>(n));
}

double Square(std::size_t n) noexcept {
  const double d = AsDouble(n);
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
  const std::size_t slack = columns < width ? width - columns : 0;
  // Orato's passes cannot widen a line with fewer than two blanks; one pass puts at most a
  // blank into each blank but one, evenly; the next counts the blanks it widened twice.
  // Without branches, as the breaker weighs many lines.
  const double loose = slack > 0;
  const double narrow = blanks <= 1;
  const double piled = slack >= blanks;
  const double over = piled * (AsDouble(slack) - AsDouble(blanks) + 1);
  const double weight =
      kLine + loose * (narrow * kUnwidened +
                       (1 - narrow) * (kUneven + piled * (kUneven + kPiled * over * over)));
  return weight * Square(width) + Square(slack);
}

double CutBadness(std::size_t width) noexcept {
  return Square(width);
}

void BestFitBreaker::SetLongWords(LongWords long_words) noexcept {
  long_words_ = long_words;
  valid_ = false;
}

void BestFitBreaker::ParagraphEnded() noexcept {
  valid_ = false;
  held_bytes_ = 0;
  held_columns_ = 0;
  held_badness_ = 0;
}

std::optional<Split> BestFitBreaker::FirstLine(const PendingLine& pending, std::size_t width,
                                               bool paragraph_ends) {
  if (valid_ && (width != width_ || pending.Bytes().size() != expect_bytes_)) valid_ = false;
  if (!valid_) {
    // The windows are counted as if the forced cuts were still pending, so that they
    // are weighed where they would be if the word were held.
    const std::size_t bytes = held_bytes_ + pending.Bytes().size();
    const std::size_t columns = held_columns_ + pending.Columns();
    if (paragraph_ends) {
      window_floor_ = 0;
    } else if ((columns / kWindowLines < width && bytes <= kWindowBytes) || bytes < window_floor_) {
      return ForcedCut(pending, width);
    }
    Plan(pending, width);
    planned_badness_ += held_badness_;
    if (plan_.empty()) return GreedyBreaker(long_words_).FirstLine(pending, width, paragraph_ends);
    // A window keeps its second half, whose breaks the text to come may still change.
    to_commit_ = paragraph_ends ? plan_.size() : plan_.size() / 2;
    // A window that gives no line (one word kept whole) is weighed again only once the
    // text has grown by a quarter, so that waiting stays linear.
    window_floor_ = to_commit_ == 0 ? bytes + bytes / 4 + 1 : 0;
    if (to_commit_ > 0) {
      // The plan's first line writes what is left of the word, as it would the whole.
      held_bytes_ = 0;
      held_columns_ = 0;
      held_badness_ = 0;
    }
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
    const Split cut = HardCut(pending, width);
    if (cuts_left_ == 0 && plan_.back().cut_whole && plan_.back().end_gap != kToEnd) {
      // The cuts took the word whole, and its line with it.
      plan_.pop_back();
      --to_commit_;
      cuts_left_ = plan_.empty() ? 0 : plan_.back().cuts;
    }
    return Taken(pending, cut);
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
  if (line.end_gap < gaps_gone_ || line.end_gap - gaps_gone_ >= pending.Gaps().size()) {
    // Not the text the plan was made for (a sink that threw, say): weighed again.
    valid_ = false;
    return FirstLine(pending, width, paragraph_ends);
  }
  return Taken(pending, SplitAtGap(pending, line.end_gap - gaps_gone_));
}

// The plan cuts such a word where each line is full, and cuts again while more than a
// line of it is left: that much is known before the word ends.
std::optional<Split> BestFitBreaker::ForcedCut(const PendingLine& pending, std::size_t width) {
  if (long_words_ != LongWords::kCut) return std::nullopt;
  const auto gaps = pending.Gaps();
  // Blanks in front of the word may rather go with an empty line of their own.
  if (!gaps.empty() && gaps[0].column == 0) return std::nullopt;
  const std::size_t word = gaps.empty() ? pending.Columns() : gaps[0].column;
  if (word <= 2 * width) return std::nullopt;
  const Split cut = HardCut(pending, width);
  if (cut.line_end == 0 || cut.line_columns + width >= word) return std::nullopt;
  held_bytes_ += cut.rest;
  held_columns_ += cut.rest_column;
  held_badness_ += LineBadness(cut.line_columns, 0, width, false) + CutBadness(width);
  return cut;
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

  // Where a line that ends at each break ends, and where one that begins there begins.
  ends_.resize(breaks + 1);
  starts_.resize(breaks);
  starts_[0] = {};
  for (std::size_t k = 0; k < gaps.size(); ++k) {
    ends_[k + 1] = gaps[k].column;
    starts_[k + 1] = {.column = gaps[k].column + gaps[k].blanks,
                      .blanks_before = starts_[k].blanks_before + gaps[k].blanks};
  }
  ends_[end] = pending.Columns();
  cut_rest_.resize(breaks);
  cuts_.resize(breaks);
  cut_cost_.resize(breaks);
  for (std::size_t j = 0; j < breaks; ++j) {
    LineStart& s = starts_[j];
    std::size_t b = j + 1;
    // Gaps where the line begins (an indent, blanks behind characters of no width) go
    // with its first word.
    std::size_t leading = 0;
    while (b < end && ends_[b] <= s.column) leading += gaps[b++ - 1].blanks;
    s.leading = leading;
    s.blank_cut = leading >= width;
    s.first_end = b;
    s.first = ends_[b] - s.column;
    s.same_word = j > 0 && starts_[j - 1].first_end == b;
    cuts_[j] = 0;
    cut_cost_[j] = 0;
    std::size_t rest = s.first;
    if (rest > width && long_words_ == LongWords::kCut) {
      // Cut where each line is full, as HardCut will.
      std::size_t at = j == 0 ? 0 : gaps[j - 1].End();
      while (rest > width) {
        const FitCut cut = CutToFit(pending, at, width);
        if (cut.bytes == 0) break;  // measured otherwise across style changes: no more
        at += cut.bytes;
        rest -= std::min(rest, cut.columns);
        ++cuts_[j];
        cut_cost_[j] += LineBadness(cut.columns, 0, width, false) + CutBadness(width);
      }
    }
    cut_rest_[j] = rest;
  }

  cost_.assign(breaks + 1, kUnreached);
  from_.resize(breaks + 1);
  cost_[0] = 0;
  for (std::size_t b = 1; b <= end; ++b) {
    const bool last = b == end;
    const std::size_t end_at = ends_[b];
    const std::size_t blanks_to = starts_[b - 1].blanks_before;
    double best = kUnreached;
    std::size_t from = 0;
    for (std::size_t j = b; j-- > 0;) {
      const LineStart& s = starts_[j];
      const std::size_t columns = end_at - s.column;
      if (columns == 0) {
        // No empty lines, but the greedy rule's one in front of a word that does not fit
        // behind the blanks where the line begins.
        if (b == j + 1 && b < end && gaps[j].blanks > 0 && s.first > width &&
            cost_[j] + LineBadness(0, 0, width, last) < best) {
          best = cost_[j] + LineBadness(0, 0, width, last);
          from = j;
        }
        continue;
      }
      // The blanks of the gaps inside the line: those after break j up to gap b - 1.
      const std::size_t blanks = blanks_to - s.blanks_before - s.leading;
      double badness;
      if (s.first > width) {
        // A word wider than the line begins this one, and no earlier line can hold it,
        // unless it begins with the same word.
        bool fits = false;
        if (long_words_ == LongWords::kCut) {
          const std::size_t cut_columns = columns - s.first + cut_rest_[j];
          if (s.blank_cut) {
            fits = false;  // its first cut would hold blanks only
          } else if (cut_rest_[j] == 0) {
            // The cuts take the word whole (a wide character wider than the line): its
            // line ends with them, and the next begins after its gap.
            fits = b == s.first_end;
            badness = cut_cost_[j] + (last ? LineBadness(0, 0, width, true) : 0);
          } else {
            fits = cut_columns <= width;
            badness = cut_cost_[j] + LineBadness(cut_columns, blanks, width, last);
          }
        } else {
          fits = b == s.first_end;
          badness = LineBadness(columns, blanks, width, last);
        }
        if (fits && cost_[j] + badness < best) {
          best = cost_[j] + badness;
          from = j;
        }
        if (s.same_word) continue;
        break;
      }
      if (columns > width) {
        if (s.same_word) continue;
        break;
      }
      badness = cost_[j] + LineBadness(columns, blanks, width, last);
      if (badness < best) {
        best = badness;
        from = j;
      }
    }
    cost_[b] = best;
    from_[b] = from;
  }

  plan_.clear();
  planned_badness_ = cost_[end];
  if (cost_[end] == kUnreached) return;
  for (std::size_t b = end; b > 0;) {
    const std::size_t j = from_[b];
    // The empty line in front of a word too wide for the indent cuts nothing.
    const std::size_t cuts = ends_[b] == starts_[j].column ? 0 : cuts_[j];
    plan_.push_back({b == end ? kToEnd : b - 1, cuts, cuts > 0 && cut_rest_[j] == 0});
    b = j;
  }
}

}  // namespace orato::flow
