#include "orato/flow/line_breaker.h"

#include <algorithm>
#include <span>

#include "orato/flow/grapheme.h"

namespace orato::flow {
namespace {

std::size_t MarksBefore(const PendingLine& pending, std::size_t offset, bool at_too) noexcept {
  const auto marks = pending.Marks();
  if (marks.empty()) return 0;
  const auto it = at_too
                      ? std::upper_bound(marks.begin(), marks.end(), offset,
                                         [](std::size_t o, const Mark& m) { return o < m.offset; })
                      : std::lower_bound(marks.begin(), marks.end(), offset,
                                         [](const Mark& m, std::size_t o) { return m.offset < o; });
  return static_cast<std::size_t>(it - marks.begin());
}

// The number of gaps whose column is within width. Columns only grow from gap to gap, and
// about evenly: where much of the text lies past the width, the search starts where the
// width stands in its columns, and otherwise from the back.
std::size_t GapsWithin(std::span<const Gap> gaps, std::size_t width, std::size_t columns) noexcept {
  std::size_t k = gaps.size();
  constexpr std::size_t kSmall = std::size_t{1} << 32;  // so that k * width cannot overflow
  if (k > 8 && width < columns / 4 * 3 && k < kSmall && width < kSmall) k = k * width / columns;
  while (k > 0 && gaps[k - 1].column > width) --k;
  while (k < gaps.size() && gaps[k].column <= width) ++k;
  return k;
}

}  // namespace

FitCut CutToFit(std::string_view text, std::size_t width, bool at_least_one) noexcept {
  const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* const end = data + text.size();
  FitCut cut;
  while (data + cut.bytes < end) {
    std::size_t length = 1;
    std::size_t w = 1;
    if (data[cut.bytes] != ' ') {
      const Cluster c = NextCluster(data + cut.bytes, end);
      length = c.bytes;
      w = c.columns;
    }
    if (cut.columns + w > width && (cut.bytes > 0 || !at_least_one)) break;
    cut.bytes += length;
    cut.columns += w;
  }
  return cut;
}

FitCut CutToFit(const PendingLine& pending, std::size_t from, std::size_t width) noexcept {
  // A style change or an escape sequence ends the cluster in front of it, as it did when
  // the characters came: the stretches between them are cut one after the other.
  const std::string_view bytes = pending.Bytes();
  const auto marks = pending.Marks();
  std::size_t next_mark = MarksBefore(pending, from, true);
  FitCut cut;
  for (std::size_t at = from; at < bytes.size();) {
    while (next_mark < marks.size() && marks[next_mark].offset <= at) ++next_mark;
    const std::size_t stop = next_mark < marks.size() ? marks[next_mark].offset : bytes.size();
    const std::size_t room = cut.columns < width ? width - cut.columns : 0;
    const FitCut part = CutToFit(bytes.substr(at, stop - at), room, cut.bytes == 0);
    cut.bytes += part.bytes;
    cut.columns += part.columns;
    if (at + part.bytes < stop) break;
    at = stop;
  }
  return cut;
}

Split HardCut(const PendingLine& pending, std::size_t width) noexcept {
  const auto [at, columns] = CutToFit(pending, 0, width);
  const auto gaps = pending.Gaps();
  const auto first_after = static_cast<std::size_t>(
      std::lower_bound(gaps.begin(), gaps.end(), at,
                       [](const Gap& g, std::size_t o) { return g.offset < o; }) -
      gaps.begin());
  Split s{at, columns, first_after, MarksBefore(pending, at, false), at, first_after, columns};
  // The blanks right after the cut go, unless a piece of their own begins with them.
  if (first_after < gaps.size() && gaps[first_after].offset == at && gaps[first_after].blanks > 0 &&
      !pending.PieceStartsAt(at)) {
    s.rest = gaps[first_after].End();
    s.rest_gaps = first_after + 1;
    s.rest_column = columns + gaps[first_after].blanks;
  }
  return s;
}

Split SplitAtGap(const PendingLine& pending, std::size_t k) noexcept {
  const Gap& g = pending.Gaps()[k];
  return {g.offset, g.column,           k, MarksBefore(pending, g.offset, true), g.End(),
          k + 1,    g.column + g.blanks};
}

std::optional<Split> GreedyBreaker::FirstLine(const PendingLine& pending, std::size_t width,
                                              bool /*paragraph_ends*/) {
  const auto gaps = pending.Gaps();
  std::size_t k = GapsWithin(gaps, width, pending.Columns());
  while (k-- > 0) {
    const Gap& g = gaps[k];
    const bool fits = g.blanks > 0 ? g.column < width : g.column <= width && g.column > 0;
    if (fits) return SplitAtGap(pending, k);
  }
  if (long_words_ == LongWords::kCut) return HardCut(pending, width);
  if (!gaps.empty()) return SplitAtGap(pending, 0);
  return std::nullopt;
}

}  // namespace orato::flow
