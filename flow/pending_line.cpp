#include "orato/flow/pending_line.h"

#include <algorithm>

#include "orato/flow/grapheme.h"

namespace orato::flow {

bool PendingLine::PieceStartsAt(std::size_t offset) const noexcept {
  return std::binary_search(
      piece_starts_.begin(), piece_starts_.end(), PieceStart{offset, 0},
      [](const PieceStart& a, const PieceStart& b) { return a.offset < b.offset; });
}

std::size_t PendingLine::ClassicWidth(std::size_t width) const noexcept {
  // A code counts when its first byte stands at or before the limit so far.
  std::size_t w = width;
  for (const PieceStart& p : piece_starts_) {
    if (p.position + 1 > w) break;
    w += 2;
  }
  return w;
}

void PendingLine::BeginPiece() {
  piece_starts_.push_back({bytes_.size(), positions_});
  positions_ += 2;
}

void PendingLine::AddBlanks(std::size_t count) {
  if (count == 0) return;
  gaps_.push_back({bytes_.size(), count, columns_, positions_});
  bytes_.append(count, ' ');
  columns_ += count;
  positions_ += count;
  open_ = kNone;
}

void PendingLine::AddGlyphs(const char* bytes, std::size_t count, bool ascii, bool wide_breaks) {
  if (count == 0) return;
  const std::size_t start = bytes_.size();
  bytes_.append(bytes, count);
  // Printable ASCII: a cluster and a column each, and never part of the cluster before,
  // unless that one begins with a prepended mark, which is not ASCII.
  if (ascii && (open_ == kNone || static_cast<unsigned char>(bytes_[open_]) < 0x80)) {
    columns_ += count;
    positions_ += count;
    open_ = bytes_.size() - 1;
    open_columns_ = 1;
    return;
  }
  // Measured again from the start of the last cluster, which the new bytes may extend.
  std::size_t at = start;
  bool first_is_open = false;
  if (open_ != kNone) {
    at = open_;
    columns_ -= open_columns_;
    positions_ -= open_columns_;
    first_is_open = true;
  }
  const auto* data = reinterpret_cast<const unsigned char*>(bytes_.data());
  const unsigned char* const end = data + bytes_.size();
  bool before_wide = false;
  bool before_opens = false;
  while (data + at < end) {
    const Cluster c = NextCluster(data + at, end);
    if (first_is_open) {
      first_is_open = false;  // its break before was settled when it came
    } else if (wide_breaks && before_wide && c.wide && !c.closes && !before_opens) {
      gaps_.push_back({at, 0, columns_, positions_});
    }
    open_ = at;
    open_columns_ = c.columns;
    before_wide = c.wide;
    before_opens = c.opens;
    columns_ += c.columns;
    positions_ += c.columns;
    at += c.bytes;
  }
}

void PendingLine::AddStyle(const Style& style, std::size_t ahead) {
  marks_.push_back({bytes_.size() + ahead, Mark::Kind::kStyle, style});
}

void PendingLine::AddEscape(std::string_view bytes, std::size_t ahead) {
  marks_.push_back(
      {bytes_.size() + ahead, Mark::Kind::kEscape, Style(), escapes_.size(), bytes.size()});
  escapes_.append(bytes);
}

void PendingLine::DropAhead() noexcept {
  for (auto it = marks_.rbegin(); it != marks_.rend() && it->offset > bytes_.size(); ++it) {
    it->offset = bytes_.size();
  }
}

Split PendingLine::Whole() const noexcept {
  return {bytes_.size(), columns_,     gaps_.size(), marks_.size(),
          bytes_.size(), gaps_.size(), columns_};
}

void PendingLine::Drop(const Split& split) {
  const std::size_t rest = split.rest;
  // Pieces begun before the rest count two positions each; one that begins just where
  // the rest does stays with it.
  const auto pieces_before = static_cast<std::size_t>(
      std::lower_bound(piece_starts_.begin(), piece_starts_.end(), rest,
                       [](const PieceStart& p, std::size_t o) { return p.offset < o; }) -
      piece_starts_.begin());
  const std::size_t rest_position = split.rest_column + 2 * pieces_before;

  bytes_.erase(0, rest);
  gaps_.erase(gaps_.begin(), gaps_.begin() + static_cast<std::ptrdiff_t>(split.rest_gaps));
  for (Gap& g : gaps_) {
    g.offset -= rest;
    g.column -= split.rest_column;
    g.position -= rest_position;
  }
  marks_.erase(marks_.begin(), marks_.begin() + static_cast<std::ptrdiff_t>(split.line_marks));
  std::size_t escapes_from = escapes_.size();
  for (Mark& m : marks_) {
    m.offset = m.offset > rest ? m.offset - rest : 0;
    if (m.kind == Mark::Kind::kEscape) escapes_from = std::min(escapes_from, m.escape_at);
  }
  if (escapes_from > 0) {
    escapes_.erase(0, escapes_from);
    for (Mark& m : marks_) {
      if (m.kind == Mark::Kind::kEscape) m.escape_at -= escapes_from;
    }
  }
  piece_starts_.erase(piece_starts_.begin(),
                      piece_starts_.begin() + static_cast<std::ptrdiff_t>(pieces_before));
  for (PieceStart& p : piece_starts_) {
    p.offset -= rest;
    p.position -= rest_position;
  }
  columns_ -= split.rest_column;
  positions_ -= rest_position;
  if (open_ != kNone) open_ = open_ >= rest ? open_ - rest : kNone;
}

void PendingLine::Clear() noexcept {
  bytes_.clear();
  gaps_.clear();
  marks_.clear();
  piece_starts_.clear();
  escapes_.clear();
  columns_ = 0;
  positions_ = 0;
  open_ = kNone;
  open_columns_ = 0;
}

}  // namespace orato::flow
