// Justification: widening a line to the full width by spreading extra blanks, in passes
// whose direction alternates across every formatter.
//
// Whether a pass inserts a blank at the blank it meets depends only on how many blanks it
// has met and inserted so far, not on where they stand. So a pass finds the line's blanks,
// works out in front of which ones it inserts, and then builds the widened line in one
// go, copying the stretches between those blanks in blocks.
#include <bit>
#include <cstring>

#include "orato/formatter/blank_spread.h"
#include "orato/formatter/byte_scan.h"
#include "orato/formatter/say_ob.h"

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

// Where a line's blanks and markers are: bit i of a word stands for the byte at index
// 64 w + i (position 64 w + i + 1); bits past the line's length are clear.
struct LineMap {
  std::uint64_t blanks[4] = {};
  std::uint64_t markers[4] = {};
  int words = 0;
};

// The map of the first length bytes, which must be readable up to 15 beyond length.
LineMap MapLine(const std::uint8_t* bytes, int length) noexcept {
  LineMap m;
  m.words = (length + 63) >> 6;
  for (int w = 0; w < m.words; ++w) {
    const int base = w * 64;
    std::uint64_t blanks = 0;
    std::uint64_t markers = 0;
#ifdef __SSE2__
    const __m128i blank = _mm_set1_epi8(static_cast<char>(kBlank));
    const __m128i zero = _mm_setzero_si128();
    for (int i = 0; i < 64 && base + i < length; i += kBlockBytes) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + base + i));
      blanks |=
          std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, blank)))}
          << i;
      markers |=
          std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, zero)))}
          << i;
    }
#else
    for (int i = 0; i < 64 && base + i < length; ++i) {
      blanks |= std::uint64_t{bytes[base + i] == kBlank} << i;
      markers |= std::uint64_t{bytes[base + i] == 0} << i;
    }
#endif
    if (length - base < 64) {
      const std::uint64_t in = (std::uint64_t{1} << (length - base)) - 1;
      blanks &= in;
      markers &= in;
    }
    m.blanks[w] = blanks;
    m.markers[w] = markers;
  }
  return m;
}

// EffectiveWidthOf, from the map.
int EffectiveWidthOfMap(const LineMap& m, int length, int width) noexcept {
  int w = width == 0 ? 1 : width;
  for (int from = 0;;) {
    // The first marker at index from or later.
    int word = from >> 6;
    if (word >= m.words) break;
    std::uint64_t bits = m.markers[word] & (~std::uint64_t{0} << (from & 63));
    while (bits == 0 && ++word < m.words) bits = m.markers[word];
    if (bits == 0) break;
    const int marker = word * 64 + std::countr_zero(bits);
    if (marker >= (length < w ? length : w)) break;
    w += 2;
    from = marker + 2;
  }
  return w < Text::kCapacity ? w : Text::kCapacity;
}

// The first run of five blanks begins at position 1, 2 or 3.
bool StartsWithIndentOfMap(const LineMap& m) noexcept {
  const std::uint64_t b = m.blanks[0];
  return (b & (b >> 1) & (b >> 2) & (b >> 3) & (b >> 4) & 7) != 0;
}

// Indexes of the blanks, ascending, into `at`; gives their count.
int BlanksOfMap(const LineMap& m, std::uint8_t* at) noexcept {
  int count = 0;
  for (int w = 0; w < m.words; ++w) {
    for (std::uint64_t bits = m.blanks[w]; bits != 0; bits &= bits - 1)
      at[count++] = static_cast<std::uint8_t>(w * 64 + std::countr_zero(bits));
  }
  return count;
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
  if (!justify_) {
    SetText(to, from, length);
    return;
  }
  LineMap map = MapLine(from, length);
  int w = EffectiveWidthOfMap(map, length, width_);
  if (length >= w) {
    SetText(to, from, length);
    return;
  }

  // Passes go from one of two buffers to the other; a line that stays short enough is
  // built in `to` itself.
  const std::uint8_t* now = from;
  std::uint8_t* const first_out = w <= kBlockSafeLength ? to.Bytes() : scratch[0];
  std::uint8_t* next = first_out;
  std::uint8_t all[Text::kCapacity];  // the blanks
  std::uint8_t at[Text::kCapacity];   // those that get a blank in front

  // A pass that meets fewer than two blanks inserts none. Two such passes in a row, one
  // each way, leave the line and the direction as they were, so nothing more could change
  // it: the line goes out as it is.
  int fruitless_passes = 0;
  for (;;) {
    // A paragraph's indent, also behind the code that starts its first line.
    const int start = StartsWithIndentOfMap(map) ? 5 : 0;
    const int first = start > 1 ? start : 1;
    const int blanks = BlanksOfMap(map, all);
    // Counted from max(Start, 1) to the end.
    int counted = 0;
    while (counted < blanks && all[counted] < first - 1) ++counted;
    const int g = blanks - counted;
    const int needed = w - length;
    int inserted;
    const std::uint8_t* inserts = at;
    if (ForwardPass) {
      // Positions Start + 1 to the end.
      int met = counted;
      while (met < blanks && all[met] < start) ++met;
      inserted =
          SpreadBlanks(g, needed, blanks - met, [&](int j, int seen) { at[j] = all[met + seen]; });
    } else {
      // From the last position but one down to max(Start, 1).
      const int last = blanks > counted && all[blanks - 1] == length - 1 ? blanks - 1 : blanks;
      inserted = SpreadBlanks(g, needed, last - counted, [&](int j, int seen) {
        at[Text::kCapacity - 1 - j] = all[last - 1 - seen];
      });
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
    if (inserted > 0) map = MapLine(now, length);
    w = EffectiveWidthOfMap(map, length, width_);
    if (length >= w) break;
  }
  if (now == to.Bytes()) {
    to.SetLength(length);
  } else {
    SetText(to, now, length);
  }
}

}  // namespace orato
