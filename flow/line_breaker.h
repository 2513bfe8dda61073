// Where the first line of the pending text ends. The engine asks whenever its pending text
// holds more than a line, and at the end of a paragraph while it does; a chooser that
// weighs a whole paragraph may wait for that end by answering "not yet".
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "orato/flow/pending_line.h"

namespace orato {

enum class LongWords {
  kCut,   // a word wider than the line is cut where the line is full
  kKeep,  // it stands alone on a line of its own, wider than the others
};

namespace flow {

class BreakChooser {
 public:
  virtual ~BreakChooser() = default;
  // The first line of pending, whose text may take width columns; nullopt to wait for
  // more text. paragraph_ends: no more text comes before the paragraph's end.
  virtual std::optional<Split> FirstLine(const PendingLine& pending, std::size_t width,
                                         bool paragraph_ends) = 0;
  // The pending text has gone out with the paragraph's last line.
  virtual void ParagraphEnded() noexcept {}
};

// Orato's rule, a line at a time: the line ends at the last gap whose first blank stands
// within the width, so that a word that would end in the last column goes to the next line;
// a break between two wide characters may fill the line. Without such a gap the word is cut
// where the line is full, or, with LongWords::kKeep, kept whole up to its first gap.
class GreedyBreaker final : public BreakChooser {
 public:
  explicit GreedyBreaker(LongWords long_words) noexcept : long_words_(long_words) {}
  void SetLongWords(LongWords long_words) noexcept { long_words_ = long_words; }

  std::optional<Split> FirstLine(const PendingLine& pending, std::size_t width,
                                 bool paragraph_ends) override;

 private:
  LongWords long_words_;
};

// The first clusters of text that fit into width columns, at least one if asked; a blank
// is a column.
struct FitCut {
  std::size_t bytes = 0;
  std::size_t columns = 0;
};
FitCut CutToFit(std::string_view text, std::size_t width, bool at_least_one = true) noexcept;
// The same for the pending text from byte `from` on, a cluster never reaching across a
// style change or an escape sequence.
FitCut CutToFit(const PendingLine& pending, std::size_t from, std::size_t width) noexcept;

// The first line of pending cut inside a word where it is full.
Split HardCut(const PendingLine& pending, std::size_t width) noexcept;

// The line that ends at gap k of pending; the gap itself goes with neither.
Split SplitAtGap(const PendingLine& pending, std::size_t k) noexcept;

}  // namespace flow
}  // namespace orato
