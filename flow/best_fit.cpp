#include "orato/flow/best_fit.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>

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

// Of lines that cost the same, the one that begins latest, so that the order in which
// they are weighed does not matter.
bool Better(double cost, std::size_t j, double best, std::size_t from) noexcept {
  return cost < best || (cost == best && j > from);
}

}  // namespace

void LineBadness::SetWidth(std::size_t width) {
  width_ = width;
  unit_ = Square(std::min<std::size_t>(width, 4096));
  full_ = kLine * unit_;
  even_ = (kLine + kSpread) * unit_;
  widened_ = (kLine + kLoose) * unit_;
  unwidened_ = (kLine + kUnwidened) * unit_;
  doubled_[0] = (kLine + kLoose * 4) * unit_;
  doubled_[1] = (kLine + kSpread * 3 + kLoose * 4) * unit_;
  wide_ = kWide * unit_;
  if (width < 2 || !table_.empty()) return;
  table_.resize((kTabled + 1) * (kTabled + 1));
  weights_.resize(table_.size());
  probe_.resize(kTabled);
  for (std::size_t k = 0; k < kTabled; ++k) {
    // Far from the line's start, where no gap can be the paragraph indent.
    probe_[k] = {.offset = 2 * k + 1, .blanks = 1, .column = 2 * k + 1, .position = 16 + 2 * k};
  }
  bool forward = true;
  justifier_.Justify(probe_, kTabled, kTabled, forward);  // sized once, here
}

LineBadness::Spacing LineBadness::SpacingOf(std::size_t blanks, std::size_t slack) const noexcept {
  if (slack == 0) return {.known = true};
  // A pass puts a blank into at most each blank but one.
  if (slack < blanks) return {.most = 1, .known = true};
  if (blanks > kTabled || slack > kTabled || table_.empty()) {
    // Beyond the table: as if every pass but the first found a blank left out.
    const std::size_t most = std::min<std::size_t>(slack / (blanks - 1) + 1, 255);
    return {.most = static_cast<std::uint8_t>(most),
            .wide = static_cast<std::uint8_t>(std::min<std::size_t>(blanks, 255)),
            .known = true};
  }
  Spacing& s = table_[slack * (kTabled + 1) + blanks];
  if (s.known) return s;
  // Both directions, the worse of each: the passes alternate across lines.
  s = {.most = 0, .fewest = 255, .wide = 0, .known = true};
  const std::span<const Gap> gaps(probe_.data(), blanks);
  for (bool start : {true, false}) {
    bool forward = start;
    const auto extra = justifier_.Justify(gaps, kTabled - slack, kTabled, forward).per_gap;
    if (extra.size() < blanks) s.fewest = 0;  // some gap, or all, not widened
    std::size_t wide = 0;
    for (const std::size_t e : extra) {
      s.most =
          static_cast<std::uint8_t>(std::max<std::size_t>(s.most, std::min<std::size_t>(e, 255)));
      s.fewest = static_cast<std::uint8_t>(std::min<std::size_t>(s.fewest, e));
      wide += e >= 3;
    }
    s.wide =
        static_cast<std::uint8_t>(std::max<std::size_t>(s.wide, std::min<std::size_t>(wide, 255)));
  }
  return s;
}

const LineBadness::Weights& LineBadness::Weigh(std::size_t slack,
                                               std::size_t blanks) const noexcept {
  const Spacing s = SpacingOf(blanks, slack);
  Weights& w = weights_[slack * (kTabled + 1) + blanks];
  // As Weighed works them out, but for the wide gaps that the doubled blanks make.
  const auto weight = [&](bool doubled, bool many) {
    const std::size_t largest = doubled ? 2 + 2 * std::size_t{s.most} : 1 + std::size_t{s.most};
    const std::size_t smallest = 1 + std::size_t{s.fewest};
    const std::size_t spread = many ? largest - std::min(largest, smallest) : 0;
    const std::size_t beyond = largest > 2 ? largest - 2 : 0;
    const double units = kLine + kSpread * AsDouble(spread) + kLoose * Square(beyond) +
                         kWide * AsDouble(std::size_t{s.wide});
    return static_cast<std::uint32_t>(units);
  };
  for (const bool many : {false, true}) {
    w.even[many] = weight(false, many);
    w.doubled[many] = weight(true, many);
  }
  w.per_double = s.most >= 1 ? static_cast<std::uint32_t>(kWide) : 0;
  w.known = true;
  return w;
}

double LineBadness::Weighed(std::size_t columns, std::size_t gaps, std::size_t blanks,
                            bool last) const noexcept {
  if (last) {
    const std::size_t quarter = width_ / 4;
    return columns < quarter ? Square(quarter - columns) : 0;
  }
  const std::size_t slack = columns < width_ ? width_ - columns : 0;
  const double square = Square(std::min<std::size_t>(slack, 4096));
  // Orato's passes cannot widen a line with fewer than two blanks.
  if (slack > 0 && blanks < 2) return unwidened_ + (kUnwidenedSlack + 1) * square;
  if (gaps == 0) return kLine * unit_ + square;
  // The passes widen blanks, not gaps: a gap of two (a sentence's end) takes up to twice
  // what a gap of one does. Taken at its worst.
  const Spacing s = SpacingOf(blanks, slack);
  const bool doubled = blanks > gaps;
  const std::size_t largest = doubled ? 2 + 2 * std::size_t{s.most} : 1 + std::size_t{s.most};
  const std::size_t smallest = 1 + std::size_t{s.fewest};
  const std::size_t spread = gaps > 1 ? largest - std::min(largest, smallest) : 0;
  const std::size_t wide = std::size_t{s.wide} + (doubled && largest >= 4 ? blanks - gaps : 0);
  const std::size_t beyond = largest > 2 ? largest - 2 : 0;
  return (kLine + kSpread * AsDouble(spread) + kLoose * Square(beyond) + kWide * AsDouble(wide)) *
             unit_ +
         square;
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
  if (badness_.Width() != width) badness_.SetWidth(width);
  held_badness_ += badness_(cut.line_columns, 0, 0, false) + badness_.Cut();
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
  if (badness_.Width() != width) badness_.SetWidth(width);
  const auto gaps = pending.Gaps();
  const std::size_t breaks = gaps.size() + 1;  // break j + 1 is at gap j
  const std::size_t end = breaks;              // the paragraph's end, as a break

  // Where a line that ends at each break ends, and what one that begins there begins with.
  ends_.resize(breaks + 1);
  for (std::size_t k = 0; k < gaps.size(); ++k) ends_[k + 1] = gaps[k].column;
  ends_[end] = pending.Columns();
  column_.resize(breaks);
  blanks_before_.resize(breaks);
  blank_base_.resize(breaks);
  first_.resize(breaks);
  first_end_.resize(breaks);
  cut_rest_.resize(breaks);
  cut_whole_.resize(breaks);
  cuts_.resize(breaks);
  cut_cost_.resize(breaks);
  for (std::size_t j = 0; j < breaks; ++j) {
    const std::size_t column = j == 0 ? 0 : gaps[j - 1].column + gaps[j - 1].blanks;
    const std::size_t before = j == 0 ? 0 : blanks_before_[j - 1] + gaps[j - 1].blanks;
    std::size_t b = j + 1;
    // Gaps where the line begins (an indent, blanks behind characters of no width) go
    // with its first word.
    std::size_t leading = 0;
    while (b < end && ends_[b] <= column) leading += gaps[b++ - 1].blanks;
    const std::size_t first = ends_[b] - column;
    column_[j] = column;
    blanks_before_[j] = before;
    blank_base_[j] = before + leading;
    first_[j] = first;
    first_end_[j] = b;
    if (first <= width) continue;
    // Only a first word wider than the line is cut.
    cuts_[j] = 0;
    cut_cost_[j] = 0;
    std::size_t rest = first;
    bool whole = false;
    if (long_words_ == LongWords::kCut) {
      // Cut where each line is full, as HardCut will.
      std::size_t at = j == 0 ? 0 : gaps[j - 1].End();
      while (rest > width) {
        const FitCut cut = CutToFit(pending, at, width);
        if (cut.bytes == 0) break;  // measured otherwise across style changes: no more
        at += cut.bytes;
        rest -= std::min(rest, cut.columns);
        ++cuts_[j];
        cut_cost_[j] += badness_(cut.columns, 0, 0, false) + badness_.Cut();
      }
      // Characters of no width after the last cut (a prepended one) are a rest of their
      // own, which a line holds as greedy breaking does.
      whole = rest == 0 && at >= (b < end ? gaps[b - 1].offset : pending.Bytes().size());
    }
    cut_rest_[j] = rest;
    cut_whole_[j] = whole;
  }

  cost_.resize(breaks + 1);
  from_.resize(breaks + 1);
  window_.resize(breaks + 1);
  fitting_.reserve(breaks);
  cost_[0] = 0;
  window_[0] = 0;
  std::size_t head = 0;
  std::size_t tail = 1;
  std::size_t odd_end = 0;    // past the last break before b that only WeighGenerally weighs
  std::size_t fullest = 0;    // the first break whose line to b fits
  std::size_t loosest = 0;    // and the first from which the lines are loose
  std::size_t unwidened = 0;  // and hold fewer than two blanks
  for (std::size_t b = 1; b <= end; ++b) {
    const bool last = b == end;
    const std::size_t end_at = ends_[b];
    const std::size_t blanks_to = blanks_before_[b - 1];
    if (first_[b - 1] > width || SameWord(b - 1)) odd_end = b;
    while (fullest < b && end_at - column_[fullest] > width) ++fullest;
    loosest = std::max(loosest, fullest);
    while (loosest < b && LineBadness::IsTight(width + column_[loosest] - end_at,
                                               blanks_to - blank_base_[loosest])) {
      ++loosest;
    }
    unwidened = std::max(unwidened, loosest);
    while (unwidened < b && blanks_to - blank_base_[unwidened] >= 2) ++unwidened;
    double best = kUnreached;
    std::size_t from = 0;
    if (!last && end_at > column_[b - 1] && odd_end <= (fullest > 0 ? fullest - 1 : 0)) {
      // The common case: every line from fullest on fits and begins with a word that
      // does, and none from further back fits. The tight lines, all of them; then the
      // loose ones, shortest last, while the least cost before one and its floor, which
      // neither fall, could still beat the best.
      const double* const cost = cost_.data();
      const std::size_t* const column = column_.data();
      const std::size_t* const blank_base = blank_base_.data();
      const std::size_t* const first_end = first_end_.data();
      for (std::size_t j = fullest; j < loosest; ++j) {
        const double weighed =
            cost[j] +
            badness_.Tight(width + column[j] - end_at, b - first_end[j], blanks_to - blank_base[j]);
        if (weighed <= best) {  // of equal ones, the latest
          best = weighed;
          from = j;
        }
      }
      if (loosest < b) {
        while (window_[head] < loosest) ++head;
        const std::size_t* cheapest = window_.data() + head;
        for (std::size_t j = loosest; j < unwidened; ++j) {
          while (*cheapest < j) ++cheapest;
          const std::size_t slack = width + column[j] - end_at;
          const std::size_t blanks = blanks_to - blank_base[j];
          const double floor = badness_.WidenedFloor(slack, blanks);
          if (cost[*cheapest] + floor > best) break;
          if (cost[j] + floor > best) continue;
          const double weighed = cost[j] + badness_.Loose(slack, b - first_end[j], blanks);
          if (weighed <= best) {
            best = weighed;
            from = j;
          }
        }
        for (std::size_t j = unwidened; j < b; ++j) {
          while (*cheapest < j) ++cheapest;
          const double badness = badness_.Unwidened(width + column[j] - end_at);
          if (cost[*cheapest] + badness > best) break;
          const double weighed = cost[j] + badness;
          if (weighed <= best) {
            best = weighed;
            from = j;
          }
        }
      }
    } else {
      WeighGenerally(pending, width, b, best, from);
    }
    cost_[b] = best;
    from_[b] = from;
    while (tail > head && cost_[window_[tail - 1]] >= best) --tail;
    window_[tail++] = b;
  }

  plan_.clear();
  planned_badness_ = cost_[end];
  if (cost_[end] == kUnreached) return;
  for (std::size_t b = end; b > 0;) {
    const std::size_t j = from_[b];
    // The empty line in front of a word too wide for the indent cuts nothing.
    const std::size_t cuts = ends_[b] == column_[j] || first_[j] <= width ? 0 : cuts_[j];
    plan_.push_back({b == end ? kToEnd : b - 1, cuts, cuts > 0 && cut_whole_[j]});
    b = j;
  }
}

void BestFitBreaker::WeighGenerally(const PendingLine& pending, std::size_t width, std::size_t b,
                                    double& best, std::size_t& from) {
  const auto gaps = pending.Gaps();
  const std::size_t end = gaps.size() + 1;
  const bool last = b == end;
  const std::size_t end_at = ends_[b];
  const std::size_t blanks_to = blanks_before_[b - 1];
  for (std::size_t j = b; j-- > 0;) {
    const std::size_t columns = end_at - column_[j];
    const std::size_t first = first_[j];
    const bool same_word = SameWord(j);
    if (columns == 0) {
      // No empty lines, but the greedy rule's one in front of a word that does not fit
      // behind the blanks where the line begins.
      if (b == j + 1 && b < end && gaps[j].blanks > 0 && first > width &&
          Better(cost_[j] + badness_(0, 0, 0, last), j, best, from)) {
        best = cost_[j] + badness_(0, 0, 0, last);
        from = j;
      }
      continue;
    }
    if (first > width) {
      // The blanks of the gaps inside the line: those after break j up to gap b - 1.
      const std::size_t blanks = blanks_to - blank_base_[j];
      const std::size_t inner = b > first_end_[j] ? b - first_end_[j] : 0;
      double badness;
      // A word wider than the line begins this one, and no earlier line can hold it,
      // unless it begins with the same word.
      bool fits = false;
      if (long_words_ == LongWords::kCut) {
        const std::size_t cut_columns = columns - first + cut_rest_[j];
        if (blank_base_[j] - blanks_before_[j] >= width) {
          fits = false;  // its first cut would hold blanks only
        } else if (cut_whole_[j]) {
          // The cuts take the word whole (a wide character wider than the line): its
          // line ends with them, and the next begins after its gap.
          fits = b == first_end_[j];
          badness = cut_cost_[j] + (last ? badness_(0, 0, 0, true) : 0);
        } else {
          fits = cut_columns <= width;
          badness = cut_cost_[j] + badness_(cut_columns, inner, blanks, last);
        }
      } else {
        fits = b == first_end_[j];
        badness = badness_(columns, inner, blanks, last);
      }
      if (fits && Better(cost_[j] + badness, j, best, from)) {
        best = cost_[j] + badness;
        from = j;
      }
      if (same_word) continue;
      break;
    }
    if (columns > width) {
      if (same_word) continue;
      break;
    }
    fitting_.push_back(j);
  }
  // The fullest lines first: a good one found early spares weighing most of the rest.
  for (auto at = fitting_.rbegin(); at != fitting_.rend(); ++at) {
    const std::size_t j = *at;
    const std::size_t columns = end_at - column_[j];
    const std::size_t blanks = blanks_to - blank_base_[j];
    if (cost_[j] + (last ? 0 : badness_.Least(columns, blanks)) > best) continue;
    const double badness =
        cost_[j] + badness_(columns, b > first_end_[j] ? b - first_end_[j] : 0, blanks, last);
    if (Better(badness, j, best, from)) {
      best = badness;
      from = j;
    }
  }
  fitting_.clear();
}

}  // namespace orato::flow
