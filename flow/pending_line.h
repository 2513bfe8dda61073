// The text that is not yet written: the bytes of its characters and blanks, where its gaps
// (places to break) are, and, beside the bytes, the style changes and other escape
// sequences, which take no column.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "orato/flow/flat_buffer.h"
#include "orato/flow/style.h"

namespace orato::flow {

// A run of blanks, or a break between two wide characters (no blanks).
struct Gap {
  std::size_t offset;  // of its first blank in the bytes
  std::size_t blanks;
  std::size_t column;  // columns before it
  // Columns before it, and two more for every piece begun before it: where its first
  // blank would stand, counted from 0, in the classic formatter's buffer, in which each
  // piece begins with a two-byte code. Justification reads the paragraph indent by it.
  std::size_t position;

  std::size_t End() const noexcept { return offset + blanks; }
};

struct Mark {
  enum class Kind : std::uint8_t { kStyle, kEscape };
  std::size_t offset;  // the byte it stands in front of
  Kind kind;
  Style style;                // kStyle: the style from here on
  std::size_t escape_at = 0;  // kEscape: its bytes in EscapeBytes
  std::size_t escape_length = 0;
};

// Where the first line ends and what is left after it.
struct Split {
  std::size_t line_end = 0;  // bytes of the line
  std::size_t line_columns = 0;
  std::size_t line_gaps = 0;   // the line's gaps are the first line_gaps
  std::size_t line_marks = 0;  // and its marks the first line_marks
  std::size_t rest = 0;        // the byte the rest begins at
  std::size_t rest_gaps = 0;   // the rest's first gap
  std::size_t rest_column = 0;
};

class PendingLine {
 public:
  // Never a null pointer, as a string's would not be, even before the first byte.
  std::string_view Bytes() const noexcept {
    const char* const data = bytes_.data();
    return {data != nullptr ? data : "", bytes_.size()};
  }
  // Bytes that may be read from Bytes().data() on, past the end too (not set there): for a
  // reader in whole blocks.
  std::size_t ReadableBytes() const noexcept { return bytes_.Readable(); }
  std::span<const Gap> Gaps() const noexcept { return gaps_.Span(); }
  std::span<const Mark> Marks() const noexcept { return marks_; }
  std::string_view EscapeBytes(const Mark& m) const noexcept {
    return std::string_view(escapes_).substr(m.escape_at, m.escape_length);
  }
  std::size_t Columns() const noexcept { return columns_; }
  // The classic formatter's measure of the pending text: every column a byte and every
  // piece begun two more, for the code in front of it.
  std::size_t Positions() const noexcept { return positions_; }
  // The classic effective width: width, and two more for each piece whose code begins
  // within the bytes counted so far.
  std::size_t ClassicWidth(std::size_t width) const noexcept {
    if (width != classic_for_) {
      classic_for_ = width;
      classic_counted_ = 0;
    }
    // A code counts when its first byte stands within the limit so far, which, as each
    // code counted moves the limit on by its own two, is when its piece begins before
    // column `width`; pieces added later only move the limit on.
    // Their columns only grow: the first that does not count is found by halves.
    const PieceStart* const starts = piece_starts_.data();
    const std::size_t pieces = piece_starts_.size();
    // Mostly all count: a line is broken as soon as the text passes the width, by the word
    // that began within it.
    if (pieces > classic_counted_ && starts[pieces - 1].column < width) {
      classic_counted_ = pieces;
    }
    std::size_t rest = pieces - classic_counted_;
    const PieceStart* at = starts + classic_counted_;
    while (rest > 0) {
      const std::size_t half = rest / 2;
      if (at[half].column < width) {
        at += half + 1;
        rest -= half + 1;
      } else {
        rest = half;
      }
    }
    classic_counted_ = static_cast<std::size_t>(at - starts);
    const std::size_t codes = 2 * classic_counted_;
    // A width near the largest stays the largest, as every text fits it.
    return codes >= kNone - width ? kNone : width + codes;
  }
  // Positions() > ClassicWidth(width), mostly without counting: each piece counted adds as
  // much to the limit as to the positions, and a piece counts when it begins before column
  // `width`; so columns past the width pass it, and columns short of it do not.
  bool PastClassicWidth(std::size_t width) const noexcept {
    if (columns_ != width) return columns_ > width;
    return positions_ > ClassicWidth(width);
  }
  // A piece begins at this byte.
  bool PieceStartsAt(std::size_t offset) const noexcept;

  // A piece begins here (two positions, no column).
  void BeginPiece() {
    PushPieceStart(bytes_.size(), columns_);
    positions_ += 2;
  }
  // A run of blanks, as one gap.
  void AddBlanks(std::size_t count) {
    if (count == 0) return;
    PushGap(bytes_.size(), count, columns_, positions_);
    columns_ += count;
    positions_ += count;
    open_ = kNone;
    tail_wide_ = false;
    char* const out = bytes_.Extend(count);
    if (count <= 2) {
      out[0] = out[count - 1] = ' ';  // a join, without a fill
    } else {
      std::memset(out, ' ', count);
    }
  }
  // Printable ASCII and blanks, behind `held` blanks not yet added, which it adds; its own
  // trailing blanks become the held ones. Only where TakesAscii says so. False, with
  // nothing added, where the text holds any other byte.
  bool TakesAscii(std::size_t held) const noexcept {
    return held > 0 || open_ == kNone || static_cast<unsigned char>(bytes_[open_]) < 0x80;
  }
  bool AddAsciiText(const char* text, std::size_t count, std::size_t& held);
  // A piece of it in one step: `join` blanks (none before the first piece), the piece's
  // start, and the text as AddAsciiText takes it, where that does; else nothing.
  bool AddJoinedText(std::size_t join, const char* text, std::size_t count, std::size_t& held);
  // The common piece in one step: `join` blanks (none before the first piece), the piece's
  // start, and one word of printable ASCII without blanks.
  void AddJoinedWord(std::size_t join, const char* word, std::size_t count) {
    if (join > 2) {
      AddBlanks(join);
      join = 0;
    }
    MakeRoomForWord(join + count);
    AddJoinedWordInRoom(join, join != 0, word, count);
  }
  // Whether AddJoinedWordInRoom of a word of `bytes` bytes with its join (a word's few) has
  // the room it needs, and the room made.
  bool RoomForWord(std::size_t bytes) const noexcept {
    return bytes_.HasRoomForFew(bytes) && gaps_.HasRoom() && piece_starts_.HasRoom();
  }
  void MakeRoomForWord(std::size_t bytes) {
    bytes_.Reserve(bytes);
    gaps_.Reserve(1);
    piece_starts_.Reserve(1);
  }
  // AddJoinedWord where RoomForWord says so, with a join of two blanks at most: nothing in it
  // calls, so that a caller's way for a word can be free of calls too. A word of kLeast to
  // kMost bytes, for a copy without a test of its length where a caller has told them apart.
  // joined: join != 0, as a caller may know it already.
  template <std::size_t kLeast = 0, std::size_t kMost = static_cast<std::size_t>(-1)>
  [[gnu::always_inline]] void AddJoinedWordInRoom(std::size_t join, bool joined, const char* word,
                                                  std::size_t count) noexcept {
    // Each count read where it is needed, after stores that may alias it: read once ahead,
    // they would all be held in registers across the stores, more than there are.
    const std::size_t base = bytes_.size();
    // The gap written whether there is a join or not, in the room there is, and kept only
    // where there is: no branch.
    assert(joined == (join != 0));
    Gap& g = *gaps_.ExtendInRoom(joined);
    g.offset = base;
    g.blanks = join;
    g.column = columns_;
    g.position = positions_;
    PieceStart& p = *piece_starts_.ExtendInRoom(1);
    p.offset = base + join;
    p.column = columns_ + join;
    columns_ += join + count;
    positions_ += join + 2 + count;
    open_ = base + join + count - 1;
    open_columns_ = 1;
    tail_wide_ = false;
    char* const out = bytes_.ExtendInRoom(join + count);
    // The join of one or two blanks, without a fill and without a branch: two are written
    // where the room, with the bytes readable past it, holds them, and the word is copied
    // over what is not the join.
    assert(join <= 2);
    std::memcpy(out, "  ", 2);
    FlatBuffer<char>::template CopyFewOf<kLeast, kMost>(out + join, word, count);
  }
  // Characters without blanks, controls or ESC; ascii: all of them below 0x80. With
  // wide_breaks, a gap is put between two wide characters where a line may end.
  void AddGlyphs(const char* bytes, std::size_t count, bool ascii, bool wide_breaks);
  // Characters and blanks without controls, DEL or ESC, behind `held` blanks not yet added,
  // which it adds; its own trailing blanks become the held ones. A cluster of each run of
  // characters, and a gap of each run of blanks and, with wide_breaks, between two wide
  // characters where a line may end.
  void AddText(const char* text, std::size_t count, std::size_t& held, bool wide_breaks);
  // A style change or an escape sequence, standing behind `ahead` blanks that are not yet
  // added; DropAhead puts them at the end if those blanks never come. Either ends the
  // cluster before it, so that bytes on its two sides never make one character.
  void AddStyle(const Style& style, std::size_t ahead);
  void AddEscape(std::string_view bytes, std::size_t ahead);
  void DropAhead() noexcept;
  // The bytes at the end whose measure text added next may change (up to 7): those of a
  // code point cut short, which it may finish (measured until then a column each, as bytes
  // that are no UTF-8), and the cluster before them where it may become wide.
  std::size_t Unfinished() const noexcept {
    return unknown_end_ == bytes_.size() + gone_bytes_ ? unknown_ : 0;
  }
  // Takes those bytes out for a while, as if the text ended before them, and puts them
  // back: lines are not broken by bytes whose measure is not known yet.
  void SetAsideUnfinished(std::size_t count) noexcept;
  void PutBackUnfinished();

  // The split of the whole text as one line.
  Split Whole() const noexcept;
  // Removes the line that split describes; what follows it comes to the front.
  void Drop(const Split& split);
  void Clear() noexcept;

 private:
  static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  bool AddAscii(std::size_t join, bool piece, const char* text, std::size_t count,
                std::size_t& held);

  FlatBuffer<char> bytes_;
  // Field by field into the buffer: a Gap built aside and copied in makes the copy wait for
  // the stores of its parts.
  void PushGap(std::size_t offset, std::size_t blanks, std::size_t column, std::size_t position) {
    Gap& g = gaps_.Push();
    g.offset = offset;
    g.blanks = blanks;
    g.column = column;
    g.position = position;
  }
  FlatBuffer<Gap> gaps_;
  std::vector<Mark> marks_;
  // The first count marks go with a line that ends before byte rest.
  void DropMarks(std::size_t count, std::size_t rest);
  // Counted from the start of the pending text, as the gaps are: a line leaves only a piece
  // or two behind to move, and a word's start then needs no sum of what has gone.
  struct PieceStart {
    std::size_t offset;
    std::size_t column;
  };
  FlatBuffer<PieceStart> piece_starts_;
  // The bytes gone with lines of the paragraph, for what is counted from its start.
  std::size_t gone_bytes_ = 0;
  std::string escapes_;
  void PushPieceStart(std::size_t offset, std::size_t column) {
    PieceStart& p = piece_starts_.Push();
    p.offset = offset;
    p.column = column;
  }
  std::size_t columns_ = 0;
  // ClassicWidth as far as it has counted, for the width it was asked for.
  mutable std::size_t classic_for_ = 0;
  mutable std::size_t classic_counted_ = 0;
  // Apart from columns_, so that a word's two sums are not added up as a pair in vector
  // registers, which costs more than it saves.
  std::size_t positions_ = 0;
  // The last cluster, which characters added later may still extend, with the bytes of an
  // unfinished code point after it, if any.
  std::size_t open_ = kNone;
  std::uint8_t open_columns_ = 0;
  // The break rule in front of it (kMayEndBefore where the cluster before may end a line
  // and its own break is not settled), for the one that began at byte open_before_at_,
  // counted from the paragraph's start.
  std::uint8_t open_before_ = 0;
  std::size_t open_before_at_ = kNone;
  // What SetAsideUnfinished took out: a cluster of up to 4 bytes, the 3 of the code point
  // cut short after it, and their columns.
  char aside_[7] = {};
  std::uint8_t aside_count_ = 0;
  std::uint8_t aside_columns_ = 0;
  // What Unfinished tells, while the text ends at byte unknown_end_ (counted from the
  // paragraph's start; kNone once a style change or escape has ended its cluster).
  std::uint8_t unknown_ = 0;
  std::size_t unknown_end_ = kNone;
  // Whether the last cluster is wide, and opens (a bracket): kept across style changes and
  // escape sequences, so that a line may end between two wide characters with one between.
  bool tail_wide_ = false;
  bool tail_opens_ = false;
};

}  // namespace orato::flow
