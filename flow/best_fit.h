// Best-fit breaking: the breaks of a whole paragraph chosen together, so that its lines are
// as even as they can be, rather than each line as full as it can be. The paragraph's
// badness is the sum of its lines' (LineBadness); the choice is the least, found by a
// dynamic programme whose window is a line, so its time grows with the paragraph times
// the words of a line. A line may fill the width. A word wider than the line begins a
// line and is cut where each line is full (LongWords::kCut) or stands alone
// (LongWords::kKeep), as with the greedy rule.
//
// A paragraph is weighed when it ends. One that grows past kWindowLines lines or
// kWindowBytes bytes first is weighed as it stands and its first half written, so that
// the pending text, and the memory, stay bounded; only a break near such a seam may
// differ from the whole paragraph's best. A word wider than the line that begins the
// pending text has its cuts forced: while no window is due they go out as it comes,
// weighed by none.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "orato/flow/justifier.h"
#include "orato/flow/line_breaker.h"
#include "orato/flow/pending_line.h"

namespace orato {

enum class Fit {
  kGreedy,  // Orato's rule: each line as full as it can be, the width less one
  kBest,    // the paragraph's breaks chosen together (flow::BestFitBreaker)
};

namespace flow {

// What a line costs, as Orato's justification passes will widen it in a line `width`
// wide: a large constant for every line, so that fewer lines always come first, then the
// unevenness the passes leave (the spread of its gaps, a gap of three blanks or more, and
// each gap of four or more), a line they cannot widen at all (fewer than two blanks), and
// last the square of its slack. A paragraph's last line costs nothing unless it is
// shorter than a quarter of the width, then the square of what it lacks. Every figure is
// a whole number well within a double's exact range, so sums do not depend on order.
class LineBadness {
 public:
  explicit LineBadness(std::size_t width = 1) { SetWidth(width); }
  // Sets the scale of the weights; the tables of the passes' spacing, made by the first
  // call, hold at any width.
  void SetWidth(std::size_t width);
  std::size_t Width() const noexcept { return width_; }

  // A line of `columns` whose `gaps` inside it hold `blanks` blanks.
  double operator()(std::size_t columns, std::size_t gaps, std::size_t blanks,
                    bool last) const noexcept {
    // Inline, as the breaker weighs many lines: those that one pass widens, or none needs.
    // More gaps than blanks (breaks between wide characters) go the general way.
    if (!last && columns <= width_ && width_ - columns < blanks && gaps <= blanks) {
      const std::size_t slack = width_ - columns;
      const double d =
          static_cast<double>(static_cast<std::int64_t>(std::min<std::size_t>(slack, 4096)));
      // A blank at most into each blank: a gap of two may take two.
      const std::size_t doubles = blanks - gaps;
      if (doubles == 0) return (gaps > 1 && slack > 0 ? even_ : full_) + d * d;
      const double largest = slack > 0 ? 4 : 2;
      const double weight = kLine + (gaps > 1 ? kSpread * (largest - 1) : 0) +
                            (slack > 0 ? kLoose * 4 + kWide * static_cast<double>(doubles) : 0);
      return weight * unit_ + d * d;
    }
    return Weighed(columns, gaps, blanks, last);
  }
  // The same figure for a line that is not the last and fits, `slack` columns short,
  // as the breaker weighs several lines to each break. Tight: fewer columns to fill than
  // it has blanks, or none; one pass of the justifier's at most.
  double Tight(std::size_t slack, std::size_t gaps, std::size_t blanks) const noexcept {
    if (gaps > blanks) return Weighed(width_ - slack, gaps, blanks, false);  // wide breaks
    const std::size_t doubles = blanks - gaps;
    const double square = CappedSquare(slack);
    if (doubles == 0 || slack == 0) {
      return (gaps > 1 && (slack > 0 || doubles > 0) ? even_ : full_) + square;
    }
    return doubled_[gaps > 1] + wide_ * static_cast<double>(static_cast<std::int64_t>(doubles)) +
           square;
  }
  // Loose: the rest, from a table where one holds it.
  double Loose(std::size_t slack, std::size_t gaps, std::size_t blanks) const noexcept {
    if (slack <= kTabled) {
      if (blanks < 2) return Unwidened(slack);
      if (gaps > 0) {
        const Weights& w = WeightsOf(slack, blanks);
        const std::size_t weight =
            blanks > gaps ? w.doubled[gaps > 1] + w.per_double * (blanks - gaps) : w.even[gaps > 1];
        return static_cast<double>(static_cast<std::int64_t>(weight)) * unit_ +
               static_cast<double>(static_cast<std::int64_t>(slack * slack));
      }
    }
    return (*this)(width_ - slack, gaps, blanks, false);
  }
  static bool IsTight(std::size_t slack, std::size_t blanks) noexcept {
    return slack < blanks || slack == 0;
  }
  // Loose with fewer than two blanks, which the passes cannot widen: more for more slack.
  double Unwidened(std::size_t slack) const noexcept {
    return unwidened_ + (kUnwidenedSlack + 1) * CappedSquare(slack);
  }
  // Below Loose with two blanks or more, and never less for more slack and fewer blanks:
  // some blank takes its share of the slack, rounded up, and two at least (a pass widens
  // all blanks but one), so the widest gap is that share beyond two, or more.
  double WidenedFloor(std::size_t slack, std::size_t blanks) const noexcept {
    const auto capped = static_cast<std::uint32_t>(std::min<std::size_t>(slack, 1 << 20));
    const auto share =
        (capped + static_cast<std::uint32_t>(blanks) - 1) / static_cast<std::uint32_t>(blanks);
    const std::size_t beyond = std::min<std::size_t>(std::max<std::size_t>(share, 2), 255) - 1;
    return (kLine + kLoose * static_cast<double>(beyond * beyond)) * unit_ + CappedSquare(slack);
  }
  // What a line of `columns` with `blanks` inside that is not the last costs at least:
  // where the passes need more than one round, some gap takes two blanks or more.
  double Least(std::size_t columns, std::size_t blanks) const noexcept {
    const std::size_t slack = columns < width_ ? std::min<std::size_t>(width_ - columns, 4096) : 0;
    const double d = static_cast<double>(static_cast<std::int64_t>(slack));
    if (slack < blanks || slack == 0) return full_ + d * d;
    if (blanks < 2) return unwidened_ + (kUnwidenedSlack + 1) * d * d;
    return widened_ + d * d;
  }
  // What a hard cut costs on top of its line's badness: as much as an empty line's
  // slack. Cuts are forced by a word's width, so this never changes a choice; it keeps
  // the sum honest.
  double Cut() const noexcept { return unit_; }

 private:
  // The extra blanks the passes put into each of `blanks` one-blank gaps of a line
  // `slack` short: the most and the fewest, and how many gaps end four or more wide.
  struct Spacing {
    std::uint8_t most = 0;
    std::uint8_t fewest = 0;
    std::uint8_t wide = 0;
    bool known = false;
  };
  // Weights, in units of an empty line's squared slack, so that they hold at any width. A
  // line the passes cannot widen is weighed by how short it is: rather than leave one a
  // few words long, any unevenness.
  static constexpr double kLine = 3000;     // a line more: worth a very uneven line
  static constexpr double kSpread = 16;     // per blank between its widest and narrowest gap
  static constexpr double kLoose = 64;      // per square of the blanks its widest has beyond two
  static constexpr double kWide = 8;        // per gap of four blanks or more
  static constexpr double kUnwidened = 32;  // a line the passes leave short
  static constexpr double kUnwidenedSlack = 800;  // and per square of the share it lacks

  // The weights of a line whose blanks stand in gaps of one (even) or some of two
  // (doubled, then per_double more for each such gap), one gap or more: in whole units, so
  // that they hold at any width. For slack not below the blanks, and two blanks or more.
  struct Weights {
    std::uint32_t even[2] = {};
    std::uint32_t doubled[2] = {};
    std::uint32_t per_double = 0;
    bool known = false;
  };
  static double CappedSquare(std::size_t slack) noexcept {
    const double d =
        static_cast<double>(static_cast<std::int64_t>(std::min<std::size_t>(slack, 4096)));
    return d * d;
  }
  Spacing SpacingOf(std::size_t blanks, std::size_t slack) const noexcept;
  const Weights& WeightsOf(std::size_t slack, std::size_t blanks) const noexcept {
    const Weights& w = weights_[slack * (kTabled + 1) + blanks];
    return w.known ? w : Weigh(slack, blanks);
  }
  const Weights& Weigh(std::size_t slack, std::size_t blanks) const noexcept;
  double Weighed(std::size_t columns, std::size_t gaps, std::size_t blanks,
                 bool last) const noexcept;

  std::size_t width_ = 0;
  double unit_ = 0;         // the square of the width, capped: the scale of every weight
  double full_ = 0;         // a line, full or not widened, with even gaps
  double even_ = 0;         // a line one pass widens: its gaps differ by a blank
  double widened_ = 0;      // a line the passes widen twice, at least
  double unwidened_ = 0;    // one they cannot widen, less its slack
  double doubled_[2] = {};  // one pass widens, with gaps of two: one gap, more than one
  double wide_ = 0;         // and for each gap of two
  // Spacing for slack not below the blanks, as the passes leave it, found when first
  // asked for; slack and blanks up to kTabled.
  static constexpr std::size_t kTabled = 128;
  mutable std::vector<Spacing> table_;
  mutable std::vector<Weights> weights_;
  mutable std::vector<Gap> probe_;
  mutable Justifier justifier_;
};

class BestFitBreaker final : public BreakChooser {
 public:
  static constexpr std::size_t kWindowLines = 40;
  static constexpr std::size_t kWindowBytes = std::size_t{1} << 17;

  explicit BestFitBreaker(LongWords long_words) noexcept : long_words_(long_words) {}
  void SetLongWords(LongWords long_words) noexcept;

  std::optional<Split> FirstLine(const PendingLine& pending, std::size_t width,
                                 bool paragraph_ends) override;
  void ParagraphEnded() noexcept override;

  // The badness of the breaks chosen last, with the last line taken as the paragraph's.
  double PlannedBadness() const noexcept { return planned_badness_; }

 private:
  // A chosen line: the hard cuts in front of it, then the text up to gap end_gap (counted
  // in the pending text the plan was made for), or up to the end.
  struct Line {
    std::size_t end_gap;
    std::size_t cuts;
    bool cut_whole;  // the cuts take the line's first word whole, and end the line
  };
  static constexpr std::size_t kToEnd = static_cast<std::size_t>(-1);

  void Plan(const PendingLine& pending, std::size_t width);
  std::optional<Split> ForcedCut(const PendingLine& pending, std::size_t width);
  Split Taken(const PendingLine& pending, const Split& split) noexcept;

  LongWords long_words_;
  LineBadness badness_;
  // Weighs the lines to break b where the common way may not: a first word wider than
  // the line, an empty line, a word that lines from two breaks begin with.
  void WeighGenerally(const PendingLine& pending, std::size_t width, std::size_t b, double& best,
                      std::size_t& from);

  // The dynamic programme, flat by break: a line that ends at break b ends at ends_[b];
  // one that begins at break j (before the text, or after gap j - 1) begins at
  // column_[j], with a first word of first_[j] columns that ends at break first_end_[j].
  std::vector<std::size_t> ends_;
  std::vector<std::size_t> column_;
  std::vector<std::size_t> blanks_before_;  // the blanks of the gaps before it
  std::vector<std::size_t> blank_base_;     // and of those where it begins, which stay
  std::vector<std::size_t> first_;
  std::vector<std::size_t> first_end_;
  // A line from the break before begins with the same word.
  bool SameWord(std::size_t j) const noexcept {
    return j > 0 && first_end_[j - 1] == first_end_[j];
  }
  // For a first word wider than the line only: its columns left after its cuts, the
  // cuts it needs and what they cost.
  std::vector<std::size_t> cut_rest_;
  std::vector<std::uint8_t> cut_whole_;  // the cuts reach the word's end
  std::vector<std::uint32_t> cuts_;
  std::vector<double> cut_cost_;
  std::vector<double> cost_;
  // The breaks of the loose lines to the break being weighed whose cost is below that of
  // every later one, in order: the first is the cheapest.
  std::vector<std::size_t> window_;
  std::vector<std::size_t> from_;
  std::vector<std::size_t> fitting_;  // the lines to a break that fit, to be weighed
  std::vector<Line> plan_;            // in reverse: the next line last

  bool valid_ = false;
  std::size_t width_ = 0;
  std::size_t to_commit_ = 0;     // lines of the plan still to write before waiting
  std::size_t cuts_left_ = 0;     // of the plan's next line
  std::size_t gaps_gone_ = 0;     // gaps dropped with the lines written since the plan
  std::size_t expect_bytes_ = 0;  // the pending bytes once the last line is dropped
  std::size_t window_floor_ = 0;  // no window is weighed again below these bytes
  // The forced cuts written since the last plan that wrote a line: the text, and the
  // badness, that a window counts as still pending.
  std::size_t held_bytes_ = 0;
  std::size_t held_columns_ = 0;
  double held_badness_ = 0;
  double planned_badness_ = 0;
};

}  // namespace flow
}  // namespace orato
