#include "orato/orato-fmt/word_spacing.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "orato/flow/escape_reader.h"
#include "orato/formatter/byte_scan.h"
#include "orato/textbuf/text_functions.h"

namespace orato::fmt {

namespace {

// Bytes that end a run of ordinary text: what the engine takes for a blank (a form feed
// never reaches it: it is a line of its own) and ESC.
constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> t{};
  t[' '] = t['\t'] = t['\v'] = t['\r'] = true;
  t[static_cast<unsigned char>(flow::kEsc)] = true;
  return t;
}();

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\r';
}

// Whether a run of blanks of this length, after a byte that ends a sentence or not, is
// already as the spacing wants it.
bool RunSpaced(std::size_t run, bool ends, SentenceSpacing spacing) {
  if (run == 1) return !(ends && spacing == SentenceSpacing::kTwo);
  return run == 2 && ends && spacing != SentenceSpacing::kOne;
}

// Whether a text with escape sequences already has the blanks the spacing wants, a byte
// at a time: they take no part, but a gap whose blanks they part, or blanks before the
// first byte of text, are respaced.
bool SpacedAroundEscapes(std::string_view text, SentenceSpacing spacing) {
  const char* const end = text.data() + text.size();
  unsigned char last = 0;
  bool seen = false;
  for (const char* p = text.data(); p < end;) {
    const auto c = static_cast<unsigned char>(*p);
    if (c == static_cast<unsigned char>(flow::kEsc)) {
      p += flow::ScanEscape(p, end).length;
    } else if (c == ' ') {
      const char* after = p;
      while (after < end && *after == ' ') ++after;
      if (!seen || after == end) return false;
      const char* next = after;
      while (next < end && *next == flow::kEsc) next += flow::ScanEscape(next, end).length;
      if (next < end && IsBlank(*next)) return false;
      if (!RunSpaced(static_cast<std::size_t>(after - p), EndsSentence(last), spacing)) {
        return false;
      }
      p = after;
    } else if (c < 0x20) {
      return false;
    } else {
      last = c;
      seen = true;
      ++p;
    }
  }
  return true;
}

// The masks of one block of text: bit i stands for byte i.
struct SpacingMasks {
  unsigned control = 0;  // ESC among them
  unsigned escapes = 0;  // ESC
  unsigned blanks = 0;
  unsigned ends = 0;
};

ORATO_BLOCK_OP SpacingMasks MasksOf(const std::uint8_t* block) {
  return {Blocks::Below(block, 0x20), Blocks::Equal(block, flow::kEsc), Blocks::Equal(block, ' '),
          SentenceEndMask(block)};
}

// MasksOf the bytes from `at` to the end, fewer than a block: past the end, no bits.
ORATO_BLOCK_OP SpacingMasks TailMasks(const std::uint8_t* bytes, std::size_t at, std::size_t size) {
  const std::size_t left = size - at;
  if (size >= kBlockBytes) {
    // The block that ends where the text ends, shifted to start at `at`.
    SpacingMasks m = MasksOf(bytes + size - kBlockBytes);
    const std::size_t shift = kBlockBytes - left;
    return {m.control >> shift, m.escapes >> shift, m.blanks >> shift, m.ends >> shift};
  }
  std::array<std::uint8_t, kBlockBytes> block;
  block.fill('x');  // neither a blank nor a sentence end
  std::memcpy(block.data(), bytes + at, left);
  return MasksOf(block.data());
}

// Bit k + 2 of a block's masks stands for byte k, bits 0 and 1 for the two bytes before
// the block.
constexpr std::uint32_t kBlockBits = 0xffffu << 2;

template <SentenceSpacing spacing>
ORATO_BLOCK_OP GapEdits<std::uint32_t> EditsOf(std::uint32_t blanks, std::uint32_t ends) {
  const GapEdits<std::uint32_t> x =
      EditsOfGaps<spacing>(blanks, blanks << 1, blanks << 2, ends << 2);
  return {x.add & kBlockBits, x.drop & kBlockBits, x.long_way & kBlockBits};
}

// Bits of the block at `at` that stand for the bytes from `from` up to `to`.
ORATO_BLOCK_OP unsigned SpanBits(std::size_t at, std::size_t from, std::size_t to) {
  const std::size_t lo = std::max(from, at);
  const std::size_t hi = std::min(to, at + kBlockBytes);
  return lo < hi ? ((1u << (hi - at)) - 1) & ~((1u << (lo - at)) - 1) : 0;
}

enum class Spaced { kAsItIs, kChanged, kLongWay };

// Space of a text without control bytes other than escape sequences, in one pass sixteen
// bytes at a time, as most lines are: the blanks to add or leave out found from the masks
// of each block, every block without any copied whole. An escape sequence counts as text
// that neither is a blank nor ends a sentence, which holds while no blank follows it (a
// blank after one is judged by the text before it, or parted from blanks before it).
// kLongWay where that cannot be told so. out has room for twice the text and a block.
template <SentenceSpacing spacing>
Spaced SpaceByBlocks(std::string_view text, char* out, std::size_t* written) {
  if (text.empty()) return Spaced::kAsItIs;
  // Blanks at the front and at the end go.
  if (text.front() == ' ' || text.back() == ' ') return Spaced::kLongWay;
  const auto* const bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const std::size_t size = text.size();
  std::uint32_t blanks_before = 0;
  std::uint32_t ends_before = 0;
  std::size_t escape_end = 0;  // of the last escape sequence met
  // What stands before it and the escape sequences it follows at once: the text byte that
  // blanks after them are judged by, or none (the front, or a blank).
  enum class Before { kNoText, kText, kSentenceEnd } before = Before::kNoText;
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t end_mark = kNone;  // an escape's last byte, to count as a sentence end
  char* d = nullptr;             // set at the first change: until then the text stands as it is
  for (std::size_t at = 0; at < size; at += kBlockBytes) {
    const bool whole = size - at >= kBlockBytes;
    const SpacingMasks m = whole ? MasksOf(bytes + at) : TailMasks(bytes, at, size);
    unsigned inside = 0;  // bytes of escape sequences
    unsigned marks = 0;
    if (m.control != 0 || escape_end > at) {
      inside = SpanBits(at, at, escape_end);
      if (end_mark != kNone && end_mark < at + kBlockBytes) {
        marks = 1u << (end_mark - at);
        end_mark = kNone;
      }
      for (unsigned starts = m.escapes & ~inside; starts != 0; starts &= ~inside) {
        const std::size_t from = at + static_cast<std::size_t>(std::countr_zero(starts));
        if (from != escape_end) {
          const auto c = static_cast<unsigned char>(from == 0 ? ' ' : text[from - 1]);
          before = c == ' '          ? Before::kNoText
                   : EndsSentence(c) ? Before::kSentenceEnd
                                     : Before::kText;
        }
        escape_end = from + flow::ScanEscape(text.data() + from, text.data() + size).length;
        if (escape_end < size && text[escape_end] == ' ') {
          // Blanks after it: judged by the text before it, which its last byte stands for.
          if (before == Before::kNoText) return Spaced::kLongWay;
          if (before == Before::kSentenceEnd) {
            const std::size_t mark = escape_end - 1;
            if (mark < at + kBlockBytes) {
              marks |= 1u << (mark - at);
            } else {
              end_mark = mark;  // in a block to come
            }
          }
        }
        inside |= SpanBits(at, from, escape_end);
      }
      if ((m.control & ~inside) != 0) return Spaced::kLongWay;
    }
    const std::uint32_t b = (std::uint32_t{m.blanks & ~inside} << 2) | blanks_before;
    const std::uint32_t e = (std::uint32_t{(m.ends & ~inside) | marks} << 2) | ends_before;
    const GapEdits<std::uint32_t> x = EditsOf<spacing>(b, e);
    if (x.long_way != 0) return Spaced::kLongWay;
    if ((x.add | x.drop) == 0) {
      if (d == nullptr) {
        // Nothing changed yet.
      } else if (whole) {
        std::memcpy(d, text.data() + at, kBlockBytes);
        d += kBlockBytes;
      } else {
        std::memcpy(d, text.data() + at, size - at);
        d += size - at;
      }
    } else {
      if (d == nullptr) {
        std::memcpy(out, text.data(), at);
        d = out + at;
      }
      // The runs between the edits, which are few, copied a block at a time from a copy
      // of the block with room behind it (out has a block's room past the longest result).
      std::uint8_t block[2 * kBlockBytes] = {};
      const std::size_t n = whole ? kBlockBytes : size - at;
      std::memcpy(block, text.data() + at, n);
      std::size_t from = 0;
      for (std::uint32_t edits = (x.add | x.drop) >> 2; edits != 0; edits &= edits - 1) {
        const auto k = static_cast<std::size_t>(std::countr_zero(edits));
        std::memcpy(d, block + from, kBlockBytes);
        d += k - from;
        if (((x.drop >> 2 >> k) & 1) != 0) {
          from = k + 1;  // the blank goes
        } else {
          *d++ = ' ';  // a blank in front of byte k
          from = k;
        }
      }
      std::memcpy(d, block + from, kBlockBytes);
      d += n - from;
    }
    blanks_before = b >> kBlockBytes;
    ends_before = e >> kBlockBytes;
  }
  if (d == nullptr) return Spaced::kAsItIs;
  *written = static_cast<std::size_t>(d - out);
  return Spaced::kChanged;
}

}  // namespace

std::string_view WordSpacer::Space(std::string_view text, SentenceSpacing spacing) {
  // A single blank may become two: never more than twice the text.
  if (buffer_.size() < 2 * text.size() + kBlockBytes) buffer_.resize(2 * text.size() + kBlockBytes);
  char* const out = buffer_.data();
  std::size_t written = 0;
  // The spacing made a constant of each pass, which runs for every line.
  const Spaced spaced = spacing == SentenceSpacing::kTwo
                            ? SpaceByBlocks<SentenceSpacing::kTwo>(text, out, &written)
                        : spacing == SentenceSpacing::kOne
                            ? SpaceByBlocks<SentenceSpacing::kOne>(text, out, &written)
                            : SpaceByBlocks<SentenceSpacing::kKeep>(text, out, &written);
  switch (spaced) {
    case Spaced::kAsItIs:
      return text;
    case Spaced::kChanged:
      return {out, written};
    case Spaced::kLongWay:
      if (SpacedAroundEscapes(text, spacing)) return text;
      break;
  }
  char* d = out;
  const char* p = text.data();
  const char* const end = p + text.size();
  // The last byte of text copied, which the sentence rule looks at; escape sequences
  // between it and the blanks take no part.
  unsigned char last = 0;
  bool seen = false;  // a byte of text came before
  // Of the blanks since that byte, which escape sequences may part but which are one gap:
  std::size_t run_blanks = 0;   // in the input
  bool run_wide = false;        // two or more, or a tab
  std::size_t run_written = 0;  // written out
  while (p < end) {
    // Ordinary text, copied a byte at a time: words are short.
    if (!kSpecial[static_cast<unsigned char>(*p)]) {
      last = static_cast<unsigned char>(*p);
      *d++ = *p++;
      seen = true;
      run_blanks = 0;
      run_wide = false;
      run_written = 0;
      continue;
    }
    if (*p == flow::kEsc) {
      const std::size_t n = flow::ScanEscape(p, end).length;
      std::memcpy(d, p, n);
      d += n;
      p += n;
      continue;
    }
    const char* const blanks = p;
    while (p < end && IsBlank(*p)) ++p;
    if (!seen || p == end) continue;  // no blanks at the piece's ends
    run_blanks += static_cast<std::size_t>(p - blanks);
    run_wide = run_wide || run_blanks >= 2 || *blanks == '\t';
    const bool ends = EndsSentence(last);
    const bool two = ends && (spacing == SentenceSpacing::kTwo ||
                              (spacing == SentenceSpacing::kKeep && run_wide));
    for (const std::size_t want = two ? 2 : 1; run_written < want; ++run_written) *d++ = ' ';
  }
  return {out, static_cast<std::size_t>(d - out)};
}

}  // namespace orato::fmt
