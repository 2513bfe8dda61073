#include "orato/flow/pending_line.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "orato/flow/grapheme.h"
#include "orato/formatter/byte_scan.h"

namespace orato::flow {

bool PendingLine::PieceStartsAt(std::size_t offset) const noexcept {
  const auto starts = piece_starts_.Span();
  return std::binary_search(
      starts.begin(), starts.end(), PieceStart{offset, 0},
      [](const PieceStart& a, const PieceStart& b) { return a.offset < b.offset; });
}

namespace {

// The index of the lowest bit set, as an unsigned count (no sign to extend).
std::size_t LowestBit(std::uint64_t x) noexcept {
  return static_cast<unsigned>(std::countr_zero(x));
}

}  // namespace

namespace {

// The blanks of the count bytes at `from` (up to 64), copied to `to`, which stands
// `behind` bytes into the buffer it writes: bit i for byte i. Nonzero `bad` tells of a
// byte that is not printable ASCII. A last part block is read as the whole block that ends
// with it, in the text where it has one, else in the buffer once the bytes are there.
[[gnu::always_inline]] inline std::uint64_t CopyBlankBits(char* to, const char* from,
                                                          std::size_t count, std::size_t text,
                                                          std::size_t behind,
                                                          unsigned& bad) noexcept {
  auto* const out = reinterpret_cast<std::uint8_t*>(to);
  const auto* const in = reinterpret_cast<const std::uint8_t*>(from);
  if (count == 64) {  // the four blocks without a loop's test for each
    const AsciiClass64 c = Blocks::CopyClassifyAscii64(out, in);
    bad |= c.printable ? 0 : 1;
    return c.blanks;
  }
  std::uint64_t bits = 0;
  std::size_t i = 0;
  for (; i + kBlockBytes <= count; i += kBlockBytes) {
    const AsciiClass c = Blocks::CopyClassifyAscii(out + i, in + i);
    bits |= std::uint64_t{c.blanks} << i;
    bad |= c.printable ^ 0xFFFFu;
  }
  if (i == count) return bits;
  const auto shift = static_cast<unsigned>(kBlockBytes - (count - i));
  AsciiClass c;
  if (text >= kBlockBytes) {
    c = Blocks::CopyClassifyAscii(out + count - kBlockBytes, in + count - kBlockBytes);
  } else {
    FlatBuffer<char>::CopyFew(to + i, from + i, count - i);
    if (count + behind < kBlockBytes) {
      for (; i < count; ++i) {
        const std::uint8_t b = in[i];
        bits |= std::uint64_t{b == ' '} << i;
        bad |= static_cast<unsigned>(b < 0x20 || b > 0x7E);
      }
      return bits;
    }
    c = Blocks::ClassifyAscii(out + count - kBlockBytes);
  }
  bad |= (c.printable ^ 0xFFFFu) >> shift;
  return bits | std::uint64_t{c.blanks >> shift} << i;
}

}  // namespace

bool PendingLine::AddAsciiText(const char* text, std::size_t count, std::size_t& held) {
  return AddAscii(0, false, text, count, held);
}

bool PendingLine::AddJoinedText(std::size_t join, const char* text, std::size_t count,
                                std::size_t& held) {
  return AddAscii(join, true, text, count, held);
}

[[gnu::always_inline]] inline bool PendingLine::AddAscii(std::size_t join, bool piece,
                                                         const char* text, std::size_t count,
                                                         std::size_t& held) {
  std::size_t kept = count;
  while (kept > 0 && text[kept - 1] == ' ') --kept;
  if (kept == 0) {
    AddBlanks(join);
    if (piece) BeginPiece();
    held += count;
    return true;
  }
  const std::size_t join_at = bytes_.size();
  const std::size_t base = join_at + join;  // where the text's blanks and characters begin
  const std::size_t lead = held;
  const std::size_t total = lead + kept;
  char* const out = bytes_.Extend(join + total) + join;
  // Room for every gap the text could hold, given back at the end: a run of blanks and a
  // character at least each, the held blanks' run and the join.
  const std::size_t room = kept / 2 + 2;
  Gap* const first = gaps_.Extend(room);
  Gap* next = first;
  // The counts held apart from the members, which the stores of the gaps may alias.
  std::size_t columns = columns_;
  std::size_t positions = positions_;
  if (join > 0) {
    if (join <= 2) {
      out[-1] = *(out - join) = ' ';  // a join, without a fill
    } else {
      std::memset(out - join, ' ', join);
    }
    Gap& g = *next++;
    g.offset = join_at;
    g.blanks = join;
    g.column = columns;
    g.position = positions;
    columns += join;
    positions += join;
  }
  if (piece) {
    PushPieceStart(base, columns);
    positions += 2;
  }
  // The run of blanks not yet ended: its gap, and where it began, counted from the text
  // (the held blanks stand before it: unsigned arithmetic wraps back).
  Gap* open = nullptr;
  std::size_t run = 0;
  if (lead > 0) {
    std::memset(out, ' ', lead);
    open = next++;
    open->offset = base;
    open->column = columns;
    open->position = positions;
    run = std::size_t{0} - lead;
  }
  char* const to = out + lead;
  const std::size_t offset = base + lead;
  // A gap's column and position stand as far from its offset as the text's first ones.
  const std::size_t to_column = columns - base;
  const std::size_t to_position = positions - base;
  // Per 64 bytes: where runs begin and end, from the blanks and the one before. The text
  // ends in a character, so that every run ends inside it and no end is found past it.
  const auto gaps = [&](std::uint64_t blanks, std::size_t chunk) __attribute__((always_inline)) {
    std::uint64_t starts = blanks & ~(blanks << 1 | (open != nullptr ? 1 : 0));
    // The run that went on from the 64 bytes before ends at their first character, if any.
    if (open != nullptr) {
      if (~blanks == 0) return;
      open->blanks = chunk + LowestBit(~blanks) - run;
      open = nullptr;
    }
    // A run that reaches the last of the 64 bytes may go on past them: it is left open.
    std::uint64_t last = 0;
    if (blanks >> 63 != 0 && starts != 0) {
      last = std::uint64_t{1} << (63 - std::countl_zero(starts));
      starts ^= last;
    }
    const std::size_t at = offset + chunk;
    const auto push = [&](std::size_t start, std::size_t blank_count)
        __attribute__((always_inline)) {
      Gap& g = *next++;
      const std::size_t o = at + start;
      g.offset = o;
      g.blanks = blank_count;
      g.column = o + to_column;
      g.position = o + to_position;
    };
    if ((starts & blanks >> 1) == 0) {
      // Lone blanks between words, the common case: every run a blank.
      for (; starts != 0; starts &= starts - 1) push(LowestBit(starts), 1);
    } else if ((starts & blanks >> 1 & blanks >> 2) == 0) {
      // Runs of one or two, as after sentence ends: two where the next byte is a blank too.
      for (; starts != 0; starts &= starts - 1) {
        const std::size_t start = LowestBit(starts);
        push(start, 1 + (blanks >> start >> 1 & 1));
      }
    } else {
      // The run from each start is as long as the blanks from it.
      for (; starts != 0; starts &= starts - 1) {
        const std::size_t start = LowestBit(starts);
        push(start, LowestBit(~(blanks >> start)));
      }
    }
    if (last != 0) {
      const std::size_t start = LowestBit(last);
      open = next;
      run = chunk + start;
      push(start, 0);  // its blanks counted where it ends
    }
  };
  unsigned bad = 0;
  std::size_t chunk = 0;
  for (; chunk + 64 <= kept && bad == 0; chunk += 64) {
    gaps(CopyBlankBits(to + chunk, text + chunk, 64, kept, offset + chunk, bad), chunk);
  }
  if (chunk < kept && bad == 0) {
    gaps(CopyBlankBits(to + chunk, text + chunk, kept - chunk, kept, offset + chunk, bad), chunk);
  }
  // Gaps made before a byte that is not ASCII is found are given back with the rest.
  if (bad != 0) {
    bytes_.DropBack(join + total);
    gaps_.DropBack(room);
    if (piece) piece_starts_.DropBack(1);
    return false;
  }
  gaps_.DropBack(room - static_cast<std::size_t>(next - first));
  columns_ = columns + total;
  positions_ = positions + total;
  open_ = base + total - 1;
  open_columns_ = 1;
  tail_wide_ = false;
  held = count - kept;
  return true;
}

void PendingLine::AddGlyphs(const char* bytes, std::size_t count, bool ascii, bool wide_breaks) {
  if (count == 0) return;
  // Printable ASCII: a cluster and a column each, and never part of the cluster before,
  // unless that one begins with a prepended mark, which is not ASCII.
  if (ascii && (open_ == kNone || static_cast<unsigned char>(bytes_[open_]) < 0x80)) {
    const std::size_t start = bytes_.size();
    FlatBuffer<char>::CopyFew(bytes_.Extend(count), bytes, count);
    columns_ += count;
    positions_ += count;
    open_ = start + count - 1;
    open_columns_ = 1;
    tail_wide_ = false;
    return;
  }
  std::size_t held = 0;
  AddText(bytes, count, held, wide_breaks);
}

namespace {

// The bytes from p on, below end, up to the first blank or byte beyond ASCII: in text
// without controls, a run of printable ASCII. The bytes from `from` on may be read: a last
// part block is read as the whole block that ends with it.
std::size_t AsciiWordLength(const unsigned char* p, const unsigned char* end,
                            const unsigned char* from) noexcept {
  const unsigned char* q = p;
  for (; end - q >= kBlockBytes; q += kBlockBytes) {
    const unsigned stop = Blocks::HighBits(q) | Blocks::Equal(q, ' ');
    if (stop != 0) return static_cast<std::size_t>(q - p) + LowestBit(stop);
  }
  if (q < end && end - from >= kBlockBytes) {
    const unsigned char* const block = end - kBlockBytes;
    const unsigned stop = (Blocks::HighBits(block) | Blocks::Equal(block, ' ')) >> (q - block);
    return static_cast<std::size_t>((stop != 0 ? q + LowestBit(stop) : end) - p);
  }
  while (q < end && *q < 0x80 && *q != ' ') ++q;
  return static_cast<std::size_t>(q - p);
}

// The length of text less its trailing blanks.
std::size_t WithoutTrailingBlanks(const char* text, std::size_t count) noexcept {
  while (count > 0 && text[count - 1] == ' ') --count;
  return count;
}

}  // namespace

void PendingLine::AddText(const char* text, std::size_t count, std::size_t& held,
                          bool wide_breaks) {
  const std::size_t kept = WithoutTrailingBlanks(text, count);
  const std::size_t blanks = held;
  held = count - kept;
  if (kept == 0) {
    held += blanks;
    return;
  }
  const std::size_t base = bytes_.size();
  // A blank after the text, outside it, where a word's walk stops as at any other.
  char* const out = bytes_.Extend(blanks + kept + 1);
  if (blanks <= 2) {
    if (blanks > 0) out[0] = out[blanks - 1] = ' ';  // a join, without a fill
  } else {
    std::memset(out, ' ', blanks);
  }
  std::memcpy(out + blanks, text, kept);
  out[blanks + kept] = ' ';
  bytes_.DropBack(1);
  // Where breaks between wide clusters are wanted, kMayEndAfter of the cluster before,
  // moved onto kMayEndBefore: a gap goes where both are set.
  const std::uint8_t may_end = wide_breaks ? glyph::kMayEndBefore : 0;
  std::uint8_t before = 0;
  // Gaps take the position as it stands: no piece begins within the text.
  const std::size_t lift = positions_ - columns_;
  std::size_t columns = columns_;
  // Measured again from the start of the last cluster, which the new bytes may extend;
  // its break before was settled when it came.
  std::size_t at = base;
  if (out[0] != ' ') {
    if (open_ != kNone) {
      at = open_;
      columns -= open_columns_;
      // A cluster that becomes wide may end a line before it, as it would have had it
      // come whole; one that ASCII left open has no break in front of it.
      if (open_before_at_ == open_ + gone_bytes_) before = open_before_ & may_end;
    } else if (tail_wide_ && !tail_opens_) {
      before = may_end;
    }
  }
  const std::uint8_t first_before = before;
  // Room for every gap the text can make, each of which owns two bytes of it at least: a
  // blank and the cluster after it, or a wide cluster; what is left over is given back.
  const std::size_t room = (blanks + kept) / 2 + 1;
  Gap* const first_gap = gaps_.Extend(room);
  Gap* g = first_gap;
  const auto* const data = reinterpret_cast<const unsigned char*>(bytes_.data());
  const auto push = [&](const unsigned char* at_byte, std::size_t n) {
    g->offset = static_cast<std::size_t>(at_byte - data);
    g->blanks = n;
    g->column = columns;
    g->position = columns + lift;
    ++g;
  };
  const unsigned char* const text_end = data + base + blanks + kept;
  const unsigned char* end = text_end;
  const std::size_t first_columns = columns;
  const unsigned char* p;
  const unsigned char* last;  // the last cluster
  std::uint8_t last_before;   // the break rule in front of it
  std::uint8_t bits;
  std::size_t unfinished = 0;
  bool again;
  do {
    p = data + at;
    last = p;
    last_before = 0;
    bits = 0;
    for (;;) {
      if (*p == ' ') {
        // A character follows every run of blanks: the text ends in one.
        std::size_t n = 1;
        while (p[n] == ' ') ++n;
        push(p, n);
        columns += n;
        p += n;
        before = 0;
      }
      if (*p < 0x80 || glyph::NarrowLead(*p)) {
        // ASCII, a block at a time, and the accented letters of the narrow leads: each code
        // point a cluster of one column, while the next is one of them too; the last before
        // any other goes the long way, as a mark may join it.
        const unsigned char* q = p + (*p < 0x80 ? AsciiWordLength(p, end, data) : 0);
        std::size_t code_points = static_cast<std::size_t>(q - p);
        const unsigned char* last_point = q > p ? q - 1 : p;
        for (;;) {
          const unsigned char b = *q;
          if (b < 0x80) {
            if (b == ' ') break;
            last_point = q++;
          } else if (glyph::NarrowLead(b) && (q[1] & 0xC0) == 0x80) {
            last_point = q;
            q += 2;
          } else {
            break;
          }
          ++code_points;
        }
        if (*q == ' ') {
          columns += code_points;
          last = last_point;
          bits = 1;
          if (q == end) {
            last_before = code_points > 1 ? 0 : before;
            break;
          }
          before = 0;
          p = q;
          continue;
        }
        if (code_points > 1) {
          columns += code_points - 1;
          p = last_point;
          before = 0;
        }
      }
      // Cluster by cluster, up to a blank or ASCII. (The bytes' store has room past the
      // text for the byte after a code point of three bytes read with it.)
      glyph::Read r{3, 0};
      if ((*p & 0xF0) == 0xE0 && end - p >= 3) r.bits = glyph::ThreeByteAloneAt(p);
      if (r.bits == 0) r = glyph::At(p, end);
      for (;;) {
        if (r.length == 3 && glyph::StandsAlone(r.bits)) {
          // Code points of three bytes side by side that stand alone, each a cluster: CJK,
          // kana and Hangul, read once and on the short way, and the last of them too where
          // ASCII, a blank or the end follows it.
          std::uint8_t now = r.bits;
          // By index, so that a gap takes it as its offset, and two to a turn of the loop,
          // which shares its upkeep.
          auto i = static_cast<std::size_t>(p - data);
          const auto stop = static_cast<std::size_t>(end - data);
          const auto step = [&](std::uint8_t next) {
            if ((before & now) != 0) {
              g->offset = i;
              g->blanks = 0;
              g->column = columns;
              g->position = columns + lift;
              ++g;
            }
            before = (now >> 1) & may_end;
            columns += now & glyph::kColumnsMask;
            i += 3;
            now = next;
          };
          for (;;) {
            std::uint8_t next;
            if (i + 6 > stop || (next = glyph::ThreeByteAloneAt(data + i + 3)) == 0) break;
            step(next);
            if (i + 6 > stop || (next = glyph::ThreeByteAloneAt(data + i + 3)) == 0) break;
            step(next);
          }
          p = data + i;
          const unsigned char* const q = p + 3;
          if (q == end || *q < 0x80) {
            last = p;
            bits = now;
            if ((before & bits) != 0) push(last, 0);
            columns += bits & glyph::kColumnsMask;
            p = q;
            break;
          }
          r.bits = now;
        }
        last = p;
        bits = StepCluster(p, end, r);
        if ((before & bits) != 0) push(last, 0);
        columns += bits & glyph::kColumnsMask;
        if (p == end || *p < 0x80) break;
        before = (bits >> 1) & may_end;
      }
      // The rule in front of the last cluster is kept for it, which may yet become wide.
      if (p == end) {
        last_before = before;
        break;
      }
      before = (bits >> 1) & may_end;
    }
    // A code point cut off at the end, whose bytes are measured here as bytes that are no
    // UTF-8, a cluster each, stays open with the cluster before it, which it may join once
    // finished: the text is walked again without it. Alone, or after blanks, it is not.
    again = false;
    if (last + 1 == text_end && *last >= 0x80 && end == text_end) [[unlikely]] {
      unfinished = glyph::UnfinishedLength(data + at, text_end);
      if (unfinished > 0 && text_end - unfinished > data + at &&
          text_end[-1 - static_cast<std::ptrdiff_t>(unfinished)] != ' ') {
        end = text_end - unfinished;
        g = first_gap;
        columns = first_columns;
        before = first_before;
        again = true;
      }
    }
  } while (again);
  const bool apart = end != text_end;
  gaps_.DropBack(room - static_cast<std::size_t>(g - first_gap));
  open_ = static_cast<std::size_t>(last - data);
  const std::uint8_t last_columns = bits & glyph::kColumnsMask;
  open_columns_ = last_columns;
  // A wide cluster's break in front of it is settled.
  open_before_ = last_before & static_cast<std::uint8_t>(~bits);
  open_before_at_ = open_ + gone_bytes_;
  tail_wide_ = last_columns == 2;
  tail_opens_ = tail_wide_ && (bits & glyph::kMayEndAfter) == 0;
  if (unfinished > 0) [[unlikely]] {
    if (apart) {
      columns += unfinished;
      open_columns_ = static_cast<std::uint8_t>(open_columns_ + unfinished);
    } else {
      open_ = static_cast<std::size_t>(text_end - unfinished - data);
      open_columns_ = static_cast<std::uint8_t>(unfinished);
      open_before_ = text_end - unfinished == data + at ? first_before : 0;
      open_before_at_ = open_ + gone_bytes_;
    }
    tail_wide_ = false;
    tail_opens_ = false;
  }
  // A narrow cluster after a wide one that may end a line becomes wide with a mark or a
  // selector, and gains a break in front of it: its measure is not known yet either.
  // (Where neither is, the end told before is behind the text, which has grown.)
  if ((open_before_ | unfinished) != 0) [[unlikely]] {
    const std::size_t open_bytes = bytes_.size() - open_;
    unknown_ = static_cast<std::uint8_t>(
        open_before_ != 0 && open_bytes <= sizeof aside_ ? open_bytes : unfinished);
    unknown_end_ = bytes_.size() + gone_bytes_;
  }
  positions_ = columns + lift;
  columns_ = columns;
}

void PendingLine::SetAsideUnfinished(std::size_t count) noexcept {
  aside_count_ = static_cast<std::uint8_t>(count);
  std::memcpy(aside_, bytes_.data() + bytes_.size() - count, count);
  // Bytes of their own a column each, and the cluster before them its columns.
  const std::size_t columns =
      open_ != kNone && count == bytes_.size() - open_ ? open_columns_ : count;
  aside_columns_ = static_cast<std::uint8_t>(columns);
  bytes_.DropBack(count);
  columns_ -= columns;
  positions_ -= columns;
  open_columns_ = static_cast<std::uint8_t>(open_columns_ - columns);
}

void PendingLine::PutBackUnfinished() {
  if (open_ == kNone) {
    // The cluster before them went with a line: they begin the one left open.
    open_ = bytes_.size();
    open_columns_ = 0;
    open_before_ = 0;
    open_before_at_ = open_ + gone_bytes_;
  }
  // A line that ended just before them took the break in front of them.
  if (open_ == 0) open_before_ = 0;
  bytes_.Append(aside_, aside_count_);
  columns_ += aside_columns_;
  positions_ += aside_columns_;
  open_columns_ = static_cast<std::uint8_t>(open_columns_ + aside_columns_);
  aside_count_ = 0;
}

void PendingLine::AddStyle(const Style& style, std::size_t ahead) {
  marks_.push_back({bytes_.size() + ahead, Mark::Kind::kStyle, style});
  open_ = kNone;
  unknown_end_ = kNone;
}

void PendingLine::AddEscape(std::string_view bytes, std::size_t ahead) {
  marks_.push_back(
      {bytes_.size() + ahead, Mark::Kind::kEscape, Style(), escapes_.size(), bytes.size()});
  escapes_.append(bytes);
  open_ = kNone;
  unknown_end_ = kNone;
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
  // Read once, as the stores of the gaps may alias the split.
  const std::size_t rest = split.rest;
  const std::size_t rest_column = split.rest_column;
  const std::size_t line_marks = split.line_marks;
  // Pieces begun before the rest count two positions each; one that begins just where
  // the rest does stays with it.
  // The rest is short, so they are counted from the back, and the rest's own moved to the
  // front as they go.
  PieceStart* const first_piece = piece_starts_.data();
  PieceStart* kept = first_piece + piece_starts_.size();
  for (; kept != first_piece && kept[-1].offset >= rest; --kept) {
    kept[-1].offset -= rest;
    kept[-1].column -= rest_column;
  }
  const auto pieces_before = static_cast<std::size_t>(kept - first_piece);
  const std::size_t rest_position = rest_column + 2 * pieces_before;

  bytes_.DropFront(rest);
  gaps_.DropFront(split.rest_gaps);
  for (Gap& g : gaps_.Span()) {
    g.offset -= rest;
    g.column -= rest_column;
    g.position -= rest_position;
  }
  piece_starts_.DropFront(pieces_before);
  gone_bytes_ += rest;
  columns_ -= rest_column;
  positions_ -= rest_position;
  classic_counted_ = 0;
  if (open_ != kNone) open_ = open_ >= rest ? open_ - rest : kNone;
  if (bytes_.empty()) tail_wide_ = false;
  // Last, so that nothing is kept across the call.
  if (!marks_.empty()) [[unlikely]] {
    DropMarks(line_marks, rest);
  } else {
    escapes_.clear();
  }
}

void PendingLine::DropMarks(std::size_t count, std::size_t rest) {
  marks_.erase(marks_.begin(), marks_.begin() + static_cast<std::ptrdiff_t>(count));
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
}

void PendingLine::Clear() noexcept {
  bytes_.Clear();
  gaps_.Clear();
  marks_.clear();
  piece_starts_.Clear();
  escapes_.clear();
  gone_bytes_ = 0;
  columns_ = 0;
  positions_ = 0;
  classic_counted_ = 0;
  open_ = kNone;
  open_columns_ = 0;
  tail_wide_ = false;
  unknown_end_ = kNone;
}

}  // namespace orato::flow
