// Appending running text, cutting full lines out of the buffer, and paragraphs. The
// plain rules of the effective width and of CutLine are in
// tests/formatter/reference_rules.cpp; bench/formatter_bench.cpp times the whole road of
// a piece, a word or a line at a time.
#include <bit>
#include <cstring>

#include "orato/formatter/byte_scan.h"
#include "orato/formatter/effective_width.h"
#include "orato/formatter/paragraph_indent.h"
#include "orato/formatter/say_ob.h"
#include "orato/textbuf/text_functions.h"

namespace orato {
namespace {

constexpr std::uint8_t kBlank = ' ';
constexpr Text kIndent = "     ";
constexpr Text kNewMark = "@NEW";

// Appends one byte if there is room.
void PutByte(Text& t, std::uint8_t b) noexcept {
  if (t.Length() == Text::kCapacity) return;
  t.Bytes()[t.Length()] = b;
  t.SetLength(t.Length() + 1);
}

// What Say needs to know of a piece before it joins, found in one look at each block.
struct PieceScan {
  bool marked = false;  // holds the mark "@NEW", capitals as written
  bool indent = false;  // begins with a paragraph's indent (StartsWithIndent)
  bool codes = false;   // holds a marker
};

[[gnu::always_inline]] inline PieceScan ScanPiece(const Text& t) noexcept {
  const std::uint8_t* const bytes = t.Bytes();
  const int length = t.Length();
  PieceScan scan;
  if (length == 0) return scan;
  // The blanks matter in the first block only.
  const BlockClass first = ClassifyTextBlock(bytes, 0, length, '@');
  scan.indent = StartsWithIndent(first.blanks);
  unsigned markers = first.markers;
  unsigned ats = first.equal;
  for (int block = 0;;) {
    for (; ats != 0; ats &= ats - 1) {
      const int p = block + std::countr_zero(ats);
      if (p + 4 <= length && std::memcmp(bytes + p, kNewMark.Bytes(), 4) == 0) scan.marked = true;
    }
    block += kBlockBytes;
    if (block >= length) break;
    const BlockClass c = ClassifyTextBlock(bytes, block, length, '@');
    markers |= c.markers;
    ats = c.equal;
  }
  scan.codes = markers != 0;
  return scan;
}

// A text of one block holding no '@', no marker, no blank and no other control, so that
// it neither holds the mark nor codes nor begins a paragraph, nor has trailing blanks to
// lose: most words.
[[gnu::always_inline]] inline bool IsPlainWord(const Text& t) noexcept {
  if (t.Length() > kBlockBytes) return false;
  return !HasControlBlankOr(t.Bytes(), t.Length(), '@');
}

// The end of the bytes from index from up to length once their trailing blanks are gone.
// A 0x20 right after a marker is a code's attribute byte, a colour, as for the breaks.
int EndWithoutBlanks(const std::uint8_t* bytes, int from, int length) noexcept {
  int end = length;
  while (end > from && bytes[end - 1] == kBlank && !(end >= 2 && bytes[end - 2] == SayOb::kMarker))
    --end;
  return end;
}

// The blanks that join a piece to the bytes before it: two after a sentence's end, one
// otherwise, none to nothing. A code at the end is stepped over to find the last character.
int JoinAfter(const std::uint8_t* bytes, int length) noexcept {
  if (length == 0) return 0;
  int k = length;
  if (k >= 2 && bytes[k - 2] == SayOb::kMarker) k -= 2;
  return k >= 1 && EndsSentence(bytes[k - 1]) ? 2 : 1;
}

bool IsBlank(const Text& t) noexcept {
  for (int p = 1; p <= t.Length(); ++p)
    if (t.At(p) != kBlank) return false;
  return true;
}

}  // namespace

inline CodeCount SayOb::Counted() const noexcept {
  return {counted_limit_, counted_next_};
}

inline void SayOb::KeepCount(const CodeCount& count) noexcept {
  counted_width_ = width_;
  counted_limit_ = static_cast<std::int16_t>(count.limit);
  counted_next_ = static_cast<std::uint8_t>(count.next);
  counted_length_ = static_cast<std::int16_t>(buf_.Length());
  counted_join_ = kJoinUnknown;
}

void SayOb::CountBuffer(bool on) noexcept {
  CodeCount count = on ? Counted() : CodeCount::For(width_);
  count.CountOn(buf_);
  KeepCount(count);
}

[[gnu::always_inline]] inline void SayOb::CountRest() noexcept {
  CodeCount count = CodeCount::For(width_);
  if (buf_.Length() <= kBlockBytes && buf_.Length() <= count.limit) {
    count.CountOnShort(buf_.Bytes(), buf_.Length());
    KeepCount(count);
  } else {
    CountBuffer(false);
  }
}

inline std::uint8_t SayOb::BufferWidth() noexcept {
  if (!CountHolds(buf_.Length())) CountBuffer(false);
  return Counted().Width();
}

void SayOb::FeedText(const Text& text) {
  Join(text);
  Flush();
}

void SayOb::Join(const Text& text) {
  if (&text == &buf_) {  // the buffer changes before the text is appended
    JoinCopyOf(text);
    return;
  }
  (void)JoinPiece(text, FindByte(text.Bytes(), 0, text.Length(), kMarker) >= 0);
}

// Join, inline in the paths that take one word after another.
[[gnu::always_inline]] inline bool SayOb::JoinPiece(const Text& text, bool codes) {
  // Into the buffer: the same as appending the join blanks and the piece (a code and the
  // text) and keeping the first 255 bytes. Read before any byte is written, which the
  // compiler must otherwise assume may change them.
  std::uint8_t* const bytes = buf_.Bytes();
  const int length = buf_.Length();
  const int n = text.Length();
  const std::uint8_t attr = attr_;
  const bool counted = CountHolds(length);
  const int join = JoinAfter(bytes, length);
  const int marker = length + join;  // of the piece's code
  if (marker + 2 + n > Text::kCapacity - kBlockBytes) return JoinCut(text, join);
  // Everything fits, with room for copies in whole blocks.
  bytes[length] = kBlank;
  bytes[length + 1] = kBlank;
  bytes[marker] = kMarker;
  bytes[marker + 1] = attr;
  CopyBlocks(bytes + marker + 2, text.Bytes(), n);
  const int joined = EndWithoutBlanks(bytes, 0, marker + 2 + n);
  buf_.SetLength(joined);
  // The count goes on over what joined, so that Flush finds it ready.
  if (!codes && counted) {
    CodeCount count = Counted();
    count.CountOnJoined(joined, marker);
    counted_limit_ = static_cast<std::int16_t>(count.limit);
    counted_next_ = static_cast<std::uint8_t>(count.next);
    counted_length_ = static_cast<std::int16_t>(joined);
    counted_join_ = kJoinUnknown;
    return count.next == joined;
  }
  CountBuffer(counted);
  return counted_next_ == buf_.Length();
}

bool SayOb::JoinCut(const Text& text, int join) {
  const bool counted = CountHolds(buf_.Length());
  for (int i = 0; i < join; ++i) PutByte(buf_, kBlank);
  PutByte(buf_, kMarker);
  PutByte(buf_, attr_);
  AppendText(text);
  buf_.SetLength(EndWithoutBlanks(buf_.Bytes(), 0, buf_.Length()));
  CountBuffer(counted);
  return counted_next_ == buf_.Length();
}

void SayOb::JoinCopyOf(const Text& text) {
  const Text copy = text;
  Join(copy);
}

void SayOb::Flush() {
  FlushIfFull();
}

[[gnu::always_inline]] inline void SayOb::FlushIfFull() {
  // A buffer counted to its end is within its effective width.
  if (CountHolds(buf_.Length()) && counted_next_ == buf_.Length()) return;
  FlushLines();
}

void SayOb::FlushLines() {
  // Ends once the buffer is within the width measured in the same step, even if it was
  // measured with codes that have just left with the line.
  for (;;) {
    // The effective width is never less than the width: no need to count codes below it.
    if (buf_.Length() <= width_) break;
    const std::uint8_t e = BufferWidth();
    if (buf_.Length() <= e) break;
    PutIndented(CutFirstLine(e, true));
    if (buf_.Length() <= e) break;
  }
}

[[gnu::always_inline]] inline int SayOb::CountedWidthBefore(int n) const noexcept {
  // The codes the count holds are the first ones of the buffer, and every code before the
  // cut is among them, so the line holds those of them that do not start at n or later.
  // Those start between n and where the count stopped, read code by code from n, which
  // must therefore not be a code's attribute byte.
  const std::uint8_t* const bytes = buf_.Bytes();
  if (n > 0 && bytes[n - 1] == kMarker) return -1;
  const int end = counted_next_ < buf_.Length() ? counted_next_ : buf_.Length();
  CodeCount count = Counted();
  if (end - n <= kBlockBytes && n <= Text::kCapacity - kBlockBytes) {
    // Mostly a blank or two and a code: counted in one look, against a limit so far off
    // that every code counts.
    constexpr int kFar = 2 * Text::kCapacity;
    CodeCount codes{kFar};
    codes.CountOnShort(bytes + n, end > n ? end - n : 0);
    count.limit -= codes.limit - kFar;
    return count.Width();
  }
  for (int p = n; p < end; ++p) {
    if (bytes[p] == kMarker) {
      count.limit -= 2;
      ++p;
    }
  }
  return count.Width();
}

Text SayOb::CutLine(std::uint8_t e) {
  return CutFirstLine(e, false);
}

[[gnu::always_inline]] inline Text SayOb::CutFirstLine(std::uint8_t e, bool counted) {
  const int length = buf_.Length();
  const std::uint8_t* const bytes = buf_.Bytes();
  // A 0x20 right after a marker is the code's attribute byte, not a place to break.
  auto blank_at = [&](int q) {
    return q <= length && bytes[q - 1] == kBlank && (q == 1 || bytes[q - 2] != kMarker);
  };
  int q = e;
  int rest;  // the first position after the line that may hold a character
  const BlankRun below = LastBlankRunBefore(bytes, length, e);
  if (below.first >= 0) {
    q = below.first - 1;  // before the run, found in the same look
    rest = below.last + 1;
  } else {
    if (below.last >= 0) {
      q = below.last;
    } else {
      while (q > 0 && !blank_at(q)) --q;
    }
    if (q == 0) {
      q = e;  // no blank: cut in the middle of the word
    } else {
      while (q > 0 && blank_at(q)) --q;
    }
    rest = q + 1;
  }
  // Slice (1, q), justified, written whole into the line.
  Text line{Text::Unwritten{}};
  const int n = q < length ? q : length;
  if (justify_) {
    JustifyInto(bytes, n, counted ? CountedWidthBefore(n) : -1, line);
  } else {
    CopyTextBytes(line.Bytes(), bytes, n);
    line.SetLength(n);
  }
  // TrimBoth of the rest, found before it moves to the front in one go.
  while (rest <= length && bytes[rest - 1] == kBlank) ++rest;
  const int last = rest <= length ? EndWithoutBlanks(bytes, rest - 1, length) : length;
  const int kept = last - rest + 1;
  if (kept > 0) {
    std::uint8_t* const to = buf_.Bytes();
    // kept is never more than length; saying so keeps the compiler's bounds check quiet.
    if (length <= Text::kCapacity - kBlockBytes && kept <= Text::kCapacity - kBlockBytes) {
      MoveBlocksDown(to, to + rest - 1, kept);
    } else {
      std::memmove(to, to + rest - 1, static_cast<std::size_t>(kept));
    }
  }
  buf_.SetLength(kept > 0 ? kept : 0);
  // Counted now, while the rest is all there is, so that the next piece counts on.
  CountRest();
  return line;
}

// JoinPiece of a plain word (IsPlainWord) to a buffer counted to its end, with nothing to
// look for and no call to make, for the word after word of running text; kNotJoined,
// having changed nothing, where that does not hold. The word is read before the buffer
// changes, so it may be the buffer itself.
[[gnu::always_inline]] inline SayOb::WordJoin SayOb::JoinWord(const Text& text) noexcept {
  // Buffers of up to 219 bytes, where any word fits after two blanks and a code with room
  // for whole blocks.
  constexpr int kMost = Text::kCapacity - kBlockBytes - 4 - kBlockBytes;
  const int length = buf_.Length();
  if (!CountHolds(length) || counted_next_ != length || length > kMost) return WordJoin::kNotJoined;
  std::uint8_t word[kBlockBytes];
  std::memcpy(word, text.Bytes(), kBlockBytes);
  const int n = text.Length();
  // Read before the buffer changes: 0, ending no sentence, for an empty word.
  const std::uint8_t last_byte = text.LastByteOrZero();
  std::uint8_t* const bytes = buf_.Bytes();
  // JoinAfter of the buffer, as the word before told it where it could, so that one word's
  // join need not wait for the bytes the word before has just written.
  int join = counted_join_;
  if (join > 2) [[unlikely]] {
    // A join told comes with the word that told it and its code, or with a buffer emptied
    // by a paragraph's end; one looked for needs a character before a code at the end.
    if (length < 3) return WordJoin::kNotJoined;
    const std::uint8_t end = bytes[length - 1];
    const std::uint8_t before_code = bytes[length - 3];
    join = 1 + int{EndsSentence(bytes[length - 2] == kMarker ? before_code : end)};
  }
  const int marker = length + join;
  const int joined = marker + 2 + n;
  // The second blank is overwritten by the marker where the join is one blank; the word
  // goes in one block.
  bytes[length] = kBlank;
  bytes[length + 1] = kBlank;
  bytes[marker] = kMarker;
  bytes[marker + 1] = attr_;
  std::memcpy(bytes + marker + 2, word, kBlockBytes);
  buf_.SetLength(joined);
  // CountOnJoined, where a count that reached the end of the buffer also reached its
  // limit no sooner: the word is counted up to the smaller of its end and the new limit.
  const int limit = counted_limit_ + (marker < counted_limit_ ? 2 : 0);
  counted_limit_ = static_cast<std::int16_t>(limit);
  counted_length_ = static_cast<std::int16_t>(joined);
  // The next join, told by the word's last byte, off the path through the buffer; but a
  // word of one byte in the attribute kMarker (0) looks like a code, which JoinAfter steps over.
  const bool hidden = n == 1 && attr_ == kMarker;
  counted_join_ = static_cast<std::uint8_t>(1 + int{EndsSentence(last_byte) && !hidden});
  // Stored on each way, the word's end where it is within the limit, as it mostly is.
  if (joined <= limit) {
    counted_next_ = static_cast<std::uint8_t>(joined);
    return WordJoin::kJoined;
  }
  counted_next_ = static_cast<std::uint8_t>(limit);
  return WordJoin::kFull;
}

void SayOb::Say(const Text& text) {
  if (IsPlainWord(text)) {
    // One test of the count, which a line fails once, where a test of the width first
    // would be mispredicted as the line grows.
    const WordJoin joined = JoinWord(text);
    if (joined == WordJoin::kJoined) return;
    if (joined == WordJoin::kFull) {
      FlushLines();
      return;
    }
  }
  SayPiece(text);
}

void SayOb::SayPiece(const Text& text) {
  // The mark's replacement needs a copy, and so does the buffer itself, which a paragraph
  // start empties.
  if (&text == &buf_) {
    SayCopyOf(text);
    return;
  }
  const PieceScan scan = ScanPiece(text);
  if (scan.marked) {
    SayCopyOf(text);
    return;
  }
  if (scan.indent) EndParagraph();
  if (!JoinPiece(text, scan.codes)) FlushLines();
}

void SayOb::EndParagraph() {
  SayLn(Text());
}

void SayOb::SayCopyOf(const Text& text) {
  Text copy = text;
  if (ScanPiece(copy).marked) ReplaceFirst(copy, kNewMark, kIndent);
  if (StartsWithIndent(copy)) EndParagraph();
  FeedText(copy);
}

void SayOb::SayLn(const Text& text) {
  if (text.Length() > 0 && IsPlainWord(text)) {
    // FeedText of the paragraph's last word, on Say's way where that is open.
    const WordJoin joined = JoinWord(text);
    if (joined == WordJoin::kNotJoined) {
      FeedText(text);
    } else if (joined == WordJoin::kFull) {
      FlushLines();
    }
  } else if (IsBlank(text)) {
    // The closing join, blanks and a code with nothing after them, is no text: the lines
    // are cut from what was pending before it, never because of it.
    Flush();
    Join(text);
  } else {
    FeedText(text);
  }
  const bool justify = justify_;
  justify_ = false;
  PutIndented(buf_);
  buf_.SetLength(0);
  // Counted empty, joining with no blank, so that the next paragraph's first word takes
  // the word's own way.
  KeepCount(CodeCount::For(width_));
  counted_join_ = 0;
  justify_ = justify;
}

void SayOb::SayPara(const Text& text) {
  Say(kIndent + StripLead(text, kBlank));
}

void SayOb::SayAttr(const Text& text, std::uint8_t attr) {
  Say(AttrStr(text, attr));
}

}  // namespace orato
