#include "orato-fmt/reflow.h"

#include <array>
#include <bit>
#include <cstring>
#include <type_traits>

#include "orato/formatter/say_ob.h"
#include "orato/textbuf/text_functions.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace orato::fmt {

namespace {

enum ByteClass : std::uint8_t { kChar, kSpace, kNewline, kEscape, kNul };

constexpr std::array<std::uint8_t, 256> MakeClasses() {
  std::array<std::uint8_t, 256> c{};
  c[' '] = c['\t'] = c['\r'] = c['\v'] = c['\f'] = kSpace;
  c['\n'] = kNewline;
  c[0x1B] = kEscape;
  c[0] = kNul;
  return c;
}
constexpr std::array<std::uint8_t, 256> kClass = MakeClasses();

// The formatter's own rule for two join blanks, as a table.
const std::array<bool, 256> kEndsSentence = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = EndsSentence(static_cast<std::uint8_t>(c));
  return t;
}();

// A piece joins the buffer with at most two blanks and brings its own code.
constexpr int kJoinAndCode = 4;

}  // namespace

Reflow::Reflow(PieceSink& sink, int width, bool paragraph_indent) noexcept
    : sink_(&sink), width_(width), paragraph_indent_(paragraph_indent) {}

void Reflow::Take(const std::uint8_t* p, std::size_t size) {
  const std::uint8_t* const end = p + size;
  while (p < end) {
    if (escape_.Open()) {
      const EscapeFilter::Step step = escape_.Take(*p);
      if (step == EscapeFilter::Step::kNotMine) continue;  // an ordinary byte after all
      if (step == EscapeFilter::Step::kColour) attr_ = escape_.Colours().Attr();
      ++p;
      continue;
    }
    switch (kClass[*p]) {
      case kChar:
        p = AddChars(p, end);
        break;
      case kSpace:
        EndWord();
        ++p;
        break;
      case kNewline:
        EndWord();
        if (!line_has_word_) EndParagraph();
        line_has_word_ = false;
        ++p;
        break;
      case kEscape:
        if (const std::uint8_t* next = escape_.TakeWholeSgr(p, end)) {
          attr_ = escape_.Colours().Attr();
          p = next;
        } else {
          escape_.Begin();
          ++p;
        }
        break;
      default:  // a byte 0 would pass for the start of an attribute code
        ++p;
        break;
    }
  }
}

void Reflow::EndInput() {
  EndWord();
  EndParagraph();
  escape_ = EscapeFilter();  // an open sequence is dropped
  attr_ = kPlainAttr;
  line_has_word_ = false;
}

const std::uint8_t* Reflow::AddChars(const std::uint8_t* p, const std::uint8_t* end) {
  line_has_word_ = true;
  if (word_at_ >= 0 && WordColumns() == width_) FinishWord();  // part of a wider word
  if (word_at_ < 0) {
    StartWord();
  } else if (attr_ != word_last_attr_) {
    AddCode(attr_);
    ++word_codes_;
    word_last_attr_ = attr_;
  }
  // The loop keeps its state in locals, since every store into the piece might otherwise
  // change a member as far as the compiler knows.
  std::uint8_t* const base = piece_;
  const int width = width_;
  int length = length_;
  int word_at = word_at_;
  int codes = word_codes_;
  int limit = limit_;
  auto save = [&](std::uint8_t last) {
    length_ = length;
    word_at_ = word_at;
    word_codes_ = codes;
    word_last_char_ = last;
  };
  for (;;) {
#ifdef __SSE2__
    // A block of bytes at a time, copied whole into the piece, as far as the words in
    // them end in blanks that already are what the join makes of them (one blank, two
    // after a sentence end) and the next word begins in the same block; a line end alone
    // counts as one blank. What is left is the general path's, below. Blocks of 64 go
    // while no word in them can pass the width, then blocks of 16.
    enum class Block { kTaken, kWordTooWide, kOther };
    auto take_block = [&]<int kBytes>(std::integral_constant<int, kBytes>) {
      using Mask = std::conditional_t<kBytes == 64, std::uint64_t, unsigned>;
      constexpr Mask kAll = kBytes == 64 ? ~Mask{0} : (Mask{1} << kBytes) - 1;
      Mask low = 0, blanks = 0, line_ends = 0, ends = 0;
      const __m128i top = _mm_set1_epi8(0x20);
      for (int i = 0; i < kBytes; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
        const __m128i blank = _mm_cmpeq_epi8(v, _mm_set1_epi8(' '));
        const __m128i line_end = _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(base + length + i),
                         _mm_or_si128(_mm_andnot_si128(line_end, v), _mm_and_si128(line_end, top)));
        const __m128i end_mark =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('.')),
                                      _mm_cmpeq_epi8(v, _mm_set1_epi8('!'))),
                         _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('?')),
                                                   _mm_cmpeq_epi8(v, _mm_set1_epi8(';'))),
                                      _mm_cmpeq_epi8(v, _mm_set1_epi8(':'))));
        low |= static_cast<Mask>(static_cast<unsigned>(
                   _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, top), v))))
               << i;
        blanks |= static_cast<Mask>(static_cast<unsigned>(_mm_movemask_epi8(blank))) << i;
        line_ends |= static_cast<Mask>(static_cast<unsigned>(_mm_movemask_epi8(line_end))) << i;
        ends |= static_cast<Mask>(static_cast<unsigned>(_mm_movemask_epi8(end_mark))) << i;
      }
      // The word going on into the block must end within the width.
      const int first_low = low != 0 ? std::countr_zero(low) : kBytes;
      if (length - word_at + first_low > width) return Block::kWordTooWide;
      if (low == 0) {
        length += kBytes;
        p += kBytes;
        return Block::kTaken;
      }
      const Mask seps = blanks | line_ends;
      // A block that begins with a separator has the word it ends before it, in this
      // call's bytes.
      const Mask after_end =
          ((ends << 1) & kAll) | ((low & 1) != 0 && kEndsSentence[p[-1]] ? Mask{1} : Mask{0});
      const Mask starts = low & ~(low << 1);  // the first byte of each run
      // A lone separator after a word, or two blanks after a sentence end, then a
      // character. Runs that begin in the last two bytes are looked at in the next block.
      const Mask single = starts & ~(low >> 1) & seps & ~after_end & (kAll >> 1);
      const Mask twice = starts & blanks & (blanks >> 1) & ~(low >> 2) & after_end & (kAll >> 2);
      Mask bad = (starts & (kAll >> 2) & ~(single | twice)) | (low & ~seps);
      const int room = limit - length;  // a word may end no later than this
      if (room < kBytes - 1) bad |= starts & (room < 0 ? kAll : (kAll << (room + 1)) & kAll);
      const Mask later = starts & (kAll & ~(kAll >> 2)) & ~(single | twice);
      const int cut = (bad | later) != 0 ? std::countr_zero(bad | later) : kBytes;
      const Mask taken = (single | twice) & (cut == kBytes ? kAll : (Mask{1} << cut) - 1);
      if (taken != 0) {
        const int k = static_cast<int>(sizeof(Mask)) * 8 - 1 - std::countl_zero(taken);
        last_char_ = p[k - 1];
        join_at_ = length + k;
        word_at = length + k + ((twice >> k) & 1 ? 2 : 1);
        word_first_attr_ = attr_;
      }
      length += cut;
      p += cut;
      return cut < kBytes && ((bad >> cut) & 1) ? Block::kOther : Block::kTaken;
    };
    Block block = Block::kTaken;
    if (codes == 0 && width >= 64) {
      while (end - p >= 64 &&
             (block = take_block(std::integral_constant<int, 64>{})) == Block::kTaken) {
      }
    }
    while (block != Block::kOther && codes == 0 && width >= 16 && end - p >= 16 &&
           length - word_at + 16 <= width &&
           (block = take_block(std::integral_constant<int, 16>{})) == Block::kTaken) {
    }
#endif
    const int room = width - (length - word_at - 2 * codes);
    const std::uint8_t* const stop = end - p > room ? p + room : end;
    std::uint8_t* out = base + length;
    const std::uint8_t* s = p;
    while (s < stop && kClass[*s] == kChar) *out++ = *s++;
    length = static_cast<int>(out - base);
    if (s == stop && s != end && kClass[*s] == kChar) {
      // The word is wider than the line: the part so far is a word of its own.
      save(s[-1]);
      p = s;
      FinishWord();
      StartWord();
      length = length_;
      word_at = word_at_;
      codes = word_codes_;
      limit = limit_;
      continue;
    }
    // The word ends here; a character stands before s, in this call's bytes.
    const std::uint8_t last = s[-1];
    p = s;
    // Blanks and at most one line end: if a word follows, it joins this one here; what
    // else may come is Take's.
    const std::uint8_t* q = p + 1;
    if (p == end || (*p != ' ' && *p != '\n')) {
      save(last);
      return p;
    }
    if (q == end || kClass[*q] != kChar) {
      bool line_end = *p == '\n';
      for (;; ++q) {
        const std::uint8_t c = q == end ? std::uint8_t{kNul} : kClass[*q];
        if (c == kChar) break;
        if (c == kSpace) continue;
        if (c != kNewline || line_end) {
          save(last);
          return p;
        }
        line_end = true;
      }
    }
    p = q;
    // The colour has not changed since the word began or took its last code.
    last_char_ = last;
    end_attr_ = word_last_attr_;
    if (length > limit) {
      save(last);
      Overflow();
      length = length_;
      limit = limit_;
    }
    join_at_ = length;
    base[length++] = ' ';
    if (kEndsSentence[last]) base[length++] = ' ';
    word_at = length;
    codes = 0;
    word_first_attr_ = attr_;
  }
}

void Reflow::StartWord() {
  if (!open_) {
    if (any_) sink_->BlankLine();
    open_ = any_ = starts_ = true;
  }
  if (length_ == 0) {
    limit_ = Text::kCapacity - sink_->PendingBytes() - kJoinAndCode;
    piece_attr_ = attr_;
    join_at_ = -1;
    if (starts_ && paragraph_indent_) {
      std::memset(piece_, ' ', kIndentBlanks);
      length_ = kIndentBlanks;
    }
    starts_ = false;
  } else {
    join_at_ = length_;
    piece_[length_++] = ' ';
    if (kEndsSentence[last_char_]) piece_[length_++] = ' ';
    if (attr_ != end_attr_) AddCode(attr_);
  }
  word_at_ = length_;
  word_codes_ = 0;
  word_first_attr_ = word_last_attr_ = attr_;
}

void Reflow::EndWord() {
  if (word_at_ >= 0) FinishWord();
}

void Reflow::FinishWord() {
  last_char_ = word_last_char_;
  end_attr_ = word_last_attr_;
  if (length_ > limit_) Overflow();
  word_at_ = -1;
}

void Reflow::Overflow() {
  if (join_at_ >= 0) {
    // The piece goes without the word, which starts the next one.
    sink_->Feed(piece_attr_, PieceText(join_at_));
    const int n = length_ - word_at_;
    std::memmove(piece_, piece_ + word_at_, static_cast<std::size_t>(n));
    length_ = n;
    word_at_ = 0;
    join_at_ = -1;
    piece_attr_ = word_first_attr_;
    limit_ = Text::kCapacity - sink_->PendingBytes() - kJoinAndCode;
    if (length_ <= limit_) return;
  }
  if (word_codes_ > 0) {
    // Too many colour changes for the room left: the word keeps its first colour.
    ++colours_dropped_;
    int n = word_at_;
    for (int i = word_at_; i < length_; ++i) {
      if (piece_[i] == SayOb::kMarker)
        ++i;
      else
        piece_[n++] = piece_[i];
    }
    length_ = n;
    word_codes_ = 0;
    word_last_attr_ = end_attr_ = word_first_attr_;
    if (length_ <= limit_) return;
  }
  // Still no room: the pending text goes out as a shorter line.
  ++lines_ended_early_;
  sink_->WritePending();
  limit_ = Text::kCapacity - kJoinAndCode;
}

const Text& Reflow::PieceText(int count) {
  text_.SetLength(count);
  std::memcpy(text_.Bytes(), piece_, static_cast<std::size_t>(count));
  return text_;
}

void Reflow::EndParagraph() {
  if (!open_) return;
  sink_->FeedLast(piece_attr_, PieceText(length_));
  length_ = 0;
  open_ = false;
}

}  // namespace orato::fmt
