// Justification: widening a line to the full width by spreading extra blanks, in passes
// whose direction alternates across every formatter.
//
// Whether a pass inserts a blank at the blank it meets depends only on how many blanks it
// has met and inserted so far, not on where they stand. So a pass first decides, on a
// bit map of the line's blanks, in front of which ones it inserts, and then builds the
// widened line in one go, copying the stretches between those blanks in blocks.
#include <bit>
#include <cstring>

#include "formatter/byte_scan.h"
#include "formatter/effective_width.h"
#include "formatter/paragraph_indent.h"
#include "formatter/say_ob.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace orato {
namespace {

constexpr std::uint8_t kBlank = ' ';

// Lines up to this length can be read and written in whole blocks inside a text.
constexpr int kBlockSafeLength = Text::kCapacity - kBlockBytes;
// A working copy of a line, with room behind it for whole blocks.
constexpr int kScratchBytes = Text::kCapacity + 2 * kBlockBytes;

std::uint64_t Popcount(std::uint64_t x) noexcept {
  // Without a popcount instruction in the baseline the compiler calls a library routine.
  x = x - ((x >> 1) & 0x5555555555555555u);
  x = (x & 0x3333333333333333u) + ((x >> 2) & 0x3333333333333333u);
  x = (x + (x >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
  return (x * 0x0101010101010101u) >> 56;
}

// Bit i stands for the byte at index i (position i + 1), in words up to `words`.
struct BlankMap {
  std::uint64_t word[4] = {};
  int words = 0;

  // Clears the bits below index `from`, which lies in the first word.
  void ClearBelow(int from) noexcept { word[0] &= ~std::uint64_t{0} << from; }
  // Clears the bit at `index`.
  void Clear(int index) noexcept { word[index >> 6] &= ~(std::uint64_t{1} << (index & 63)); }
  int Count() const noexcept {
    std::uint64_t n = 0;
    for (int w = 0; w < words; ++w) n += Popcount(word[w]);
    return static_cast<int>(n);
  }
};

// The blanks among the first length bytes, which must be readable up to 15 bytes beyond.
BlankMap MapBlanks(const std::uint8_t* bytes, int length) noexcept {
  BlankMap m;
  m.words = (length + 63) >> 6;
#ifdef __SSE2__
  const __m128i blank = _mm_set1_epi8(static_cast<char>(kBlank));
  for (int i = 0; i < length; i += kBlockBytes) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    const auto bits = static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, blank)));
    m.word[i >> 6] |= std::uint64_t{bits} << (i & 63);
  }
  if ((length & 63) != 0) m.word[length >> 6] &= (std::uint64_t{1} << (length & 63)) - 1;
#else
  for (int i = 0; i < length; ++i)
    if (bytes[i] == kBlank) m.word[i >> 6] |= std::uint64_t{1} << (i & 63);
#endif
  return m;
}

// A blank is inserted in front of the blank met when seen / g > inserted / n, compared
// exactly. Once n are in, no further comparison can hold. The indexes of the blanks that
// get one go to `at`, ascending; the count is returned.
int LeftToRight(const BlankMap& met, int g, int n, std::uint8_t* at) noexcept {
  int inserted = 0;
  int seen = 0;
  for (int w = 0; w < met.words; ++w) {
    for (std::uint64_t bits = met.word[w]; bits != 0; bits &= bits - 1) {
      if (seen * n > inserted * g) {
        at[inserted++] = static_cast<std::uint8_t>(w * 64 + std::countr_zero(bits));
        if (inserted == n) return inserted;
      }
      ++seen;
    }
  }
  return inserted;
}

// The same from the right; `at` is filled from its end, at[kCapacity - count] onwards.
int RightToLeft(const BlankMap& met, int g, int n, std::uint8_t* at) noexcept {
  int inserted = 0;
  int seen = 0;
  for (int w = met.words - 1; w >= 0; --w) {
    for (std::uint64_t bits = met.word[w]; bits != 0;) {
      const int b = 63 - std::countl_zero(bits);
      bits &= ~(std::uint64_t{1} << b);
      if (seen * n > inserted * g) {
        at[Text::kCapacity - ++inserted] = static_cast<std::uint8_t>(w * 64 + b);
        if (inserted == n) return inserted;
      }
      ++seen;
    }
  }
  return inserted;
}

// The line with a blank in front of each of the count blanks at the ascending indexes
// `at`, written to `to`; gives its length. The 16 bytes after it are set, so that the
// result can be read in blocks in turn.
int Widen(const std::uint8_t* from, int length, const std::uint8_t* at, int count,
          std::uint8_t* to) noexcept {
  std::uint8_t* out = to;
  int done = 0;
  for (int k = 0; k < count; ++k) {
    CopyBlocks(out, from + done, at[k] - done);
    out += at[k] - done;
    *out++ = kBlank;
    done = at[k];
  }
  CopyBlocks(out, from + done, length - done);
  std::memset(to + length + count, 0, kBlockBytes);
  return length + count;
}

void SetText(Text& to, const std::uint8_t* from, int length) noexcept {
  if (length <= kBlockSafeLength) {
    CopyBlocks(to.Bytes(), from, length);
  } else {
    std::memcpy(to.Bytes(), from, static_cast<std::size_t>(length));
  }
  to.SetLength(length);
}

}  // namespace

Text SayOb::Justify(Text line) noexcept {
  Text out;
  JustifyInto(line.Bytes(), line.Length(), out);
  return out;
}

void SayOb::JustifyInto(const std::uint8_t* from, int length, Text& to) noexcept {
  alignas(kBlockBytes) std::uint8_t scratch[2][kScratchBytes];
  if (length > kBlockSafeLength) {
    std::memcpy(scratch[1], from, static_cast<std::size_t>(length));
    std::memset(scratch[1] + length, 0, kBlockBytes);
    from = scratch[1];
  }
  int w = justify_ ? EffectiveWidthOf(from, length, width_) : 0;
  if (length >= w) {
    SetText(to, from, length);
    return;
  }

  // Passes go from one of two buffers to the other; a line that stays short enough is
  // built in `to` itself.
  const std::uint8_t* now = from;
  std::uint8_t* const first_out = w <= kBlockSafeLength ? to.Bytes() : scratch[0];
  std::uint8_t* next = first_out;
  std::uint8_t at[Text::kCapacity];

  // A pass that meets fewer than two blanks inserts none. Two such passes in a row, one
  // each way, leave the line and the direction as they were, so nothing more could change
  // it: the line goes out as it is.
  int fruitless_passes = 0;
  for (;;) {
    // A paragraph's indent, also behind the code that starts its first line.
    const int start = StartsWithIndent(now, length) ? 5 : 0;
    const int first = start > 1 ? start : 1;
    BlankMap met = MapBlanks(now, length);
    BlankMap counted = met;
    counted.ClearBelow(first - 1);
    const int g = counted.Count();
    const int needed = w - length;
    int inserted;
    const std::uint8_t* inserts = at;
    if (ForwardPass) {
      // Positions Start + 1 to the end.
      met.ClearBelow(start);
      inserted = LeftToRight(met, g, needed, at);
    } else {
      // From the last position but one down to max(Start, 1).
      if (length > 0) counted.Clear(length - 1);
      inserted = RightToLeft(counted, g, needed, at);
      inserts = at + Text::kCapacity - inserted;
    }
    ForwardPass = !ForwardPass;

    fruitless_passes = inserted == 0 ? fruitless_passes + 1 : 0;
    if (inserted > 0) {
      length = Widen(now, length, inserts, inserted, next);
      now = next;
      next = next == first_out ? scratch[1] : first_out;
    }
    if (fruitless_passes == 2 || length >= w) break;
    w = EffectiveWidthOf(now, length, width_);
    if (length >= w) break;
  }
  if (now == to.Bytes()) {
    to.SetLength(length);
  } else {
    SetText(to, now, length);
  }
}

}  // namespace orato
