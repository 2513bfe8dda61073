// Named operations on the bytes of a line, sixteen at a time: the one home of the
// processor's vector instructions in the formatters (the classic one and Flow alike). Every
// operation is built on the few block primitives of PlainBlocks or Sse2Blocks; the plain ones run
// on any processor, and tests/formatter/byte_scan_test.cpp holds the two sets to each other. Their
// speed shows in bench/formatter_bench.cpp and bench/stream_say_ob_bench.cpp.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#include "orato/textbuf/text.h"

#if defined(__SSE2__) && !defined(ORATO_PLAIN_BLOCKS)
#define ORATO_SSE2_BLOCKS 1
#include <emmintrin.h>
#endif

// The operations are a few instructions each: worth inlining wherever they are used.
#if defined(__GNUC__)
#define ORATO_BLOCK_OP __attribute__((always_inline)) inline
#else
#define ORATO_BLOCK_OP inline
#endif

namespace orato {

inline constexpr int kBlockBytes = 16;
inline constexpr std::uint8_t kBlankByte = ' ';
inline constexpr std::uint8_t kMarkerByte = 0;

// The blanks and the markers among the bytes of a block, and those equal to a third value
// where one is asked for: bit i stands for byte i.
struct BlockClass {
  unsigned blanks = 0;
  unsigned markers = 0;
  unsigned equal = 0;
};

// The blanks of a block and its bytes of printable ASCII (0x20 to 0x7E): bit i, byte i.
struct AsciiClass {
  unsigned blanks = 0;
  unsigned printable = 0;
};

// The same for four blocks: the blanks of 64 bytes, and whether all of them are printable.
struct AsciiClass64 {
  std::uint64_t blanks = 0;
  bool printable = false;
};

// The block primitives, a byte at a time. Each reads the 16 bytes at `block`.
struct PlainBlocks {
  // Bit i: byte i equals value.
  ORATO_BLOCK_OP static unsigned Equal(const std::uint8_t* block, std::uint8_t value) noexcept {
    unsigned m = 0;
    for (int i = 0; i < kBlockBytes; ++i) m |= unsigned{block[i] == value} << i;
    return m;
  }
  // Bit i: lo <= byte i <= hi, as unsigned bytes.
  ORATO_BLOCK_OP static unsigned InRange(const std::uint8_t* block, std::uint8_t lo,
                                         std::uint8_t hi) noexcept {
    unsigned m = 0;
    for (int i = 0; i < kBlockBytes; ++i) m |= unsigned{block[i] >= lo && block[i] <= hi} << i;
    return m;
  }
  // Bit i: lo <= byte i <= hi (hi below 0x80) and byte i is not `but`, of the sixteen bytes
  // of first and then second, each from its low byte: a short text read as two halves that
  // may overlap, so that nothing past its end is read.
  ORATO_BLOCK_OP static unsigned InRangeBut(std::uint64_t first, std::uint64_t second,
                                            std::uint8_t lo, std::uint8_t hi,
                                            std::uint8_t but) noexcept {
    unsigned m = 0;
    for (int i = 0; i < kBlockBytes; ++i) {
      const auto b = static_cast<std::uint8_t>((i < 8 ? first : second) >> (8 * (i % 8)));
      m |= unsigned{b >= lo && b <= hi && b != but} << i;
    }
    return m;
  }
  // The same for eight bytes, of first and then second, four each: bits 0 to 7.
  ORATO_BLOCK_OP static unsigned InRangeBut8(std::uint32_t first, std::uint32_t second,
                                             std::uint8_t lo, std::uint8_t hi,
                                             std::uint8_t but) noexcept {
    unsigned m = 0;
    for (int i = 0; i < 8; ++i) {
      const auto b = static_cast<std::uint8_t>((i < 4 ? first : second) >> (8 * (i % 4)));
      m |= unsigned{b >= lo && b <= hi && b != but} << i;
    }
    return m;
  }
  // Bit i: byte i is below value, as unsigned bytes.
  ORATO_BLOCK_OP static unsigned Below(const std::uint8_t* block, std::uint8_t value) noexcept {
    unsigned m = 0;
    for (int i = 0; i < kBlockBytes; ++i) m |= unsigned{block[i] < value} << i;
    return m;
  }
  // Bit i: byte i equals one of a fixed set of values, as many as there are.
  template <std::uint8_t... Values>
  ORATO_BLOCK_OP static unsigned EqualAnyOf(const std::uint8_t* block) noexcept {
    return (Equal(block, Values) | ...);
  }
  // Bit i: byte i is below limit or equals value.
  ORATO_BLOCK_OP static unsigned BelowOr(const std::uint8_t* block, std::uint8_t limit,
                                         std::uint8_t value) noexcept {
    return Below(block, limit) | Equal(block, value);
  }
  // Bit i: byte i is beyond ASCII.
  ORATO_BLOCK_OP static unsigned HighBits(const std::uint8_t* block) noexcept {
    unsigned m = 0;
    for (int i = 0; i < kBlockBytes; ++i) m |= unsigned{block[i] >= 0x80} << i;
    return m;
  }
  ORATO_BLOCK_OP static BlockClass Classify(const std::uint8_t* block) noexcept {
    return {Equal(block, kBlankByte), Equal(block, kMarkerByte)};
  }
  ORATO_BLOCK_OP static BlockClass ClassifyWith(const std::uint8_t* block,
                                                std::uint8_t value) noexcept {
    return {Equal(block, kBlankByte), Equal(block, kMarkerByte), Equal(block, value)};
  }
  // Copies the block to `to` (16 bytes) and gives Equal of it.
  ORATO_BLOCK_OP static unsigned CopyEqual(std::uint8_t* to, const std::uint8_t* block,
                                           std::uint8_t value) noexcept {
    std::memcpy(to, block, kBlockBytes);
    return Equal(block, value);
  }
  ORATO_BLOCK_OP static AsciiClass ClassifyAscii(const std::uint8_t* block) noexcept {
    return {Equal(block, kBlankByte), InRange(block, 0x20, 0x7E)};
  }
  // Copies the block to `to` (16 bytes) and gives ClassifyAscii of it.
  ORATO_BLOCK_OP static AsciiClass CopyClassifyAscii(std::uint8_t* to,
                                                     const std::uint8_t* block) noexcept {
    std::memcpy(to, block, kBlockBytes);
    return ClassifyAscii(block);
  }
  // The same for the 64 bytes at `block`.
  ORATO_BLOCK_OP static AsciiClass64 CopyClassifyAscii64(std::uint8_t* to,
                                                         const std::uint8_t* block) noexcept {
    AsciiClass64 c{0, true};
    for (int i = 0; i < 64; i += kBlockBytes) {
      const AsciiClass b = CopyClassifyAscii(to + i, block + i);
      c.blanks |= std::uint64_t{b.blanks} << i;
      c.printable = c.printable && b.printable == 0xFFFFu;
    }
    return c;
  }
};

#ifdef ORATO_SSE2_BLOCKS
// The same with SSE2, one compare for the whole block.
struct Sse2Blocks {
  ORATO_BLOCK_OP static __m128i Load(const std::uint8_t* block) noexcept {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
  }
  ORATO_BLOCK_OP static unsigned Mask(__m128i v, std::uint8_t value) noexcept {
    return static_cast<unsigned>(
        _mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(value)))));
  }
  ORATO_BLOCK_OP static unsigned Equal(const std::uint8_t* block, std::uint8_t value) noexcept {
    return Mask(Load(block), value);
  }
  ORATO_BLOCK_OP static unsigned InRange(const std::uint8_t* block, std::uint8_t lo,
                                         std::uint8_t hi) noexcept {
    const __m128i v = Load(block);
    const __m128i above = _mm_cmpeq_epi8(_mm_max_epu8(v, _mm_set1_epi8(static_cast<char>(lo))), v);
    const __m128i below = _mm_cmpeq_epi8(_mm_min_epu8(v, _mm_set1_epi8(static_cast<char>(hi))), v);
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(above, below)));
  }
  // One compare for the range: moved up to end at 0x7F, as signed bytes, the range is
  // what stands above its moved start (all beyond it comes out negative or below).
  ORATO_BLOCK_OP static unsigned InRangeBut(std::uint64_t first, std::uint64_t second,
                                            std::uint8_t lo, std::uint8_t hi,
                                            std::uint8_t but) noexcept {
    const __m128i v = _mm_set_epi64x(static_cast<long long>(second), static_cast<long long>(first));
    const auto up = static_cast<char>(0x7F - hi);
    const __m128i in = _mm_cmpgt_epi8(_mm_add_epi8(v, _mm_set1_epi8(up)),
                                      _mm_set1_epi8(static_cast<char>(lo + up - 1)));
    const __m128i no = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(but)));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(no, in)));
  }
  // Eight bytes, put together in the low half without a trip through a general register.
  ORATO_BLOCK_OP static unsigned InRangeBut8(std::uint32_t first, std::uint32_t second,
                                             std::uint8_t lo, std::uint8_t hi,
                                             std::uint8_t but) noexcept {
    const __m128i v = _mm_unpacklo_epi32(_mm_cvtsi32_si128(static_cast<int>(first)),
                                         _mm_cvtsi32_si128(static_cast<int>(second)));
    const auto up = static_cast<char>(0x7F - hi);
    const __m128i in = _mm_cmpgt_epi8(_mm_add_epi8(v, _mm_set1_epi8(up)),
                                      _mm_set1_epi8(static_cast<char>(lo + up - 1)));
    const __m128i no = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(but)));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_andnot_si128(no, in))) & 0xFFu;
  }
  ORATO_BLOCK_OP static unsigned HighBits(const std::uint8_t* block) noexcept {
    return static_cast<unsigned>(_mm_movemask_epi8(Load(block)));
  }
  ORATO_BLOCK_OP static unsigned Below(const std::uint8_t* block, std::uint8_t value) noexcept {
    // Below 0 there is nothing; below v, the bytes that v - 1 does not lower.
    if (value == 0) return 0;
    const __m128i v = Load(block);
    const __m128i top = _mm_set1_epi8(static_cast<char>(value - 1));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_min_epu8(v, top), v)));
  }
  ORATO_BLOCK_OP static unsigned BelowOr(const std::uint8_t* block, std::uint8_t limit,
                                         std::uint8_t value) noexcept {
    if (limit == 0) return Equal(block, value);
    const __m128i v = Load(block);
    const __m128i top = _mm_set1_epi8(static_cast<char>(limit - 1));
    const __m128i below = _mm_cmpeq_epi8(_mm_min_epu8(v, top), v);
    const __m128i equal = _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(value)));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(below, equal)));
  }
  // The compares joined before the one mask is taken.
  template <std::uint8_t... Values>
  ORATO_BLOCK_OP static unsigned EqualAnyOf(const std::uint8_t* block) noexcept {
    const __m128i v = Load(block);
    __m128i any = _mm_setzero_si128();
    ((any = _mm_or_si128(any, _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(Values))))), ...);
    return static_cast<unsigned>(_mm_movemask_epi8(any));
  }

  ORATO_BLOCK_OP static BlockClass Classify(const std::uint8_t* block) noexcept {
    const __m128i v = Load(block);
    return {Mask(v, kBlankByte), Mask(v, kMarkerByte)};
  }
  ORATO_BLOCK_OP static BlockClass ClassifyWith(const std::uint8_t* block,
                                                std::uint8_t value) noexcept {
    const __m128i v = Load(block);
    return {Mask(v, kBlankByte), Mask(v, kMarkerByte), Mask(v, value)};
  }
  ORATO_BLOCK_OP static unsigned CopyEqual(std::uint8_t* to, const std::uint8_t* block,
                                           std::uint8_t value) noexcept {
    const __m128i v = Load(block);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v);
    return Mask(v, value);
  }
  // Printable ASCII, one compare: one more, as signed bytes, is above the blank only from
  // the blank up to 0x7E (DEL and everything beyond ASCII come out negative or zero).
  ORATO_BLOCK_OP static __m128i Printable(__m128i v) noexcept {
    return _mm_cmpgt_epi8(_mm_add_epi8(v, _mm_set1_epi8(1)), _mm_set1_epi8(kBlankByte));
  }
  ORATO_BLOCK_OP static AsciiClass AsciiOf(__m128i v) noexcept {
    return {Mask(v, kBlankByte), static_cast<unsigned>(_mm_movemask_epi8(Printable(v)))};
  }
  ORATO_BLOCK_OP static AsciiClass ClassifyAscii(const std::uint8_t* block) noexcept {
    return AsciiOf(Load(block));
  }
  ORATO_BLOCK_OP static AsciiClass CopyClassifyAscii(std::uint8_t* to,
                                                     const std::uint8_t* block) noexcept {
    const __m128i v = Load(block);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), v);
    return AsciiOf(v);
  }
  ORATO_BLOCK_OP static AsciiClass64 CopyClassifyAscii64(std::uint8_t* to,
                                                         const std::uint8_t* block) noexcept {
    const __m128i a = Load(block);
    const __m128i b = Load(block + 16);
    const __m128i c = Load(block + 32);
    const __m128i d = Load(block + 48);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), a);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 16), b);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 32), c);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + 48), d);
    const __m128i all = _mm_and_si128(_mm_and_si128(Printable(a), Printable(b)),
                                      _mm_and_si128(Printable(c), Printable(d)));
    return {std::uint64_t{Mask(a, kBlankByte)} | std::uint64_t{Mask(b, kBlankByte)} << 16 |
                std::uint64_t{Mask(c, kBlankByte)} << 32 | std::uint64_t{Mask(d, kBlankByte)} << 48,
            _mm_movemask_epi8(all) == 0xFFFF};
  }
};
using Blocks = Sse2Blocks;
#else
using Blocks = PlainBlocks;
#endif

// Bit i: the byte at index block + i, for indexes below length, equals value. Reads no
// byte at or past length.
template <class B = Blocks>
ORATO_BLOCK_OP unsigned ByteMask(const std::uint8_t* bytes, int block, int length,
                                 std::uint8_t value) noexcept {
  if (block + kBlockBytes <= length) return B::Equal(bytes + block, value);
  if (length >= kBlockBytes) {
    // The block that ends at length, shifted to start at `block`.
    return B::Equal(bytes + length - kBlockBytes, value) >> (block - (length - kBlockBytes));
  }
  unsigned m = 0;
  for (int i = block; i < length && i < block + kBlockBytes; ++i)
    m |= unsigned{bytes[i] == value} << (i - block);
  return m;
}

// The same, reading the 16 bytes from index block whatever length is: they must be
// readable.
template <class B = Blocks>
ORATO_BLOCK_OP unsigned ByteMaskInBlock(const std::uint8_t* bytes, int block, int length,
                                        std::uint8_t value) noexcept {
  const unsigned m = B::Equal(bytes + block, value);
  return length - block >= kBlockBytes ? m : m & ((1u << (length - block)) - 1);
}

// ByteMask of the bytes of a text, in one block wherever the text's 255 bytes allow.
template <class B = Blocks>
ORATO_BLOCK_OP unsigned TextByteMask(const std::uint8_t* text_bytes, int block, int length,
                                     std::uint8_t value) noexcept {
  return block <= Text::kCapacity - kBlockBytes
             ? ByteMaskInBlock<B>(text_bytes, block, length, value)
             : ByteMask<B>(text_bytes, block, length, value);
}

template <class B = Blocks>
ORATO_BLOCK_OP unsigned BlankMask(const std::uint8_t* bytes, int block, int length) noexcept {
  return ByteMask<B>(bytes, block, length, kBlankByte);
}

template <class B = Blocks>
ORATO_BLOCK_OP unsigned MarkerMask(const std::uint8_t* bytes, int block, int length) noexcept {
  return ByteMask<B>(bytes, block, length, kMarkerByte);
}

// The blanks and markers of the block at index block, bits at or past length clear. The
// bytes must be readable up to 15 past length.
template <class B = Blocks>
ORATO_BLOCK_OP BlockClass ClassifyBlock(const std::uint8_t* bytes, int block, int length) noexcept {
  BlockClass c = B::Classify(bytes + block);
  if (length - block < kBlockBytes) {
    const unsigned in = (1u << (length - block)) - 1;
    c.blanks &= in;
    c.markers &= in;
  }
  return c;
}

// The blanks, markers and bytes equal to value of a text's block at index block, bits at
// or past length clear: in one block wherever the text's 255 bytes allow.
template <class B = Blocks>
ORATO_BLOCK_OP BlockClass ClassifyTextBlock(const std::uint8_t* text_bytes, int block, int length,
                                            std::uint8_t value) noexcept {
  if (block > Text::kCapacity - kBlockBytes) {
    return {ByteMask<B>(text_bytes, block, length, kBlankByte),
            ByteMask<B>(text_bytes, block, length, kMarkerByte),
            ByteMask<B>(text_bytes, block, length, value)};
  }
  BlockClass c = B::ClassifyWith(text_bytes + block, value);
  if (length - block < kBlockBytes) {
    const unsigned in = (1u << (length - block)) - 1;
    c.blanks &= in;
    c.markers &= in;
    c.equal &= in;
  }
  return c;
}

// Whether any of the first n bytes at bytes, n at most 16, is a control, a marker or a
// blank (0x00 to 0x20) or equals value, in one look: the 16 bytes must be readable.
template <class B = Blocks>
ORATO_BLOCK_OP bool HasControlBlankOr(const std::uint8_t* bytes, int n,
                                      std::uint8_t value) noexcept {
  // The first n bits, in one load where a shift takes three.
  static constexpr std::uint16_t kFirst[kBlockBytes + 1] = {
      0x0,   0x1,   0x3,   0x7,   0xF,    0x1F,   0x3F,   0x7F,  0xFF,
      0x1FF, 0x3FF, 0x7FF, 0xFFF, 0x1FFF, 0x3FFF, 0x7FFF, 0xFFFF};
  return (B::BelowOr(bytes, kBlankByte + 1, value) & kFirst[n]) != 0;
}

// Bit i: the byte at index from + i, for the 64 bytes from index from that lie below
// length, equals value. The bytes must be readable up to 15 past length.
template <class B = Blocks>
ORATO_BLOCK_OP std::uint64_t ByteWord(const std::uint8_t* bytes, int from, int length,
                                      std::uint8_t value) noexcept {
  const int left = length - from;
  if (left >= 64) {  // the four blocks without a loop's test for each
    return std::uint64_t{B::Equal(bytes + from, value)} |
           std::uint64_t{B::Equal(bytes + from + 16, value)} << 16 |
           std::uint64_t{B::Equal(bytes + from + 32, value)} << 32 |
           std::uint64_t{B::Equal(bytes + from + 48, value)} << 48;
  }
  if (left <= 0) return 0;
  std::uint64_t m = 0;
  for (int i = 0; i < left; i += kBlockBytes)
    m |= std::uint64_t{B::Equal(bytes + from + i, value)} << i;
  return m & ((std::uint64_t{1} << left) - 1);
}

// ByteWord reading the 64 bytes from index from whatever length is: they must be
// readable. No loop and no test of the length but the mask's.
template <class B = Blocks>
ORATO_BLOCK_OP std::uint64_t ByteWordInBlocks(const std::uint8_t* bytes, int from, int length,
                                              std::uint8_t value) noexcept {
  const std::uint64_t m = std::uint64_t{B::Equal(bytes + from, value)} |
                          std::uint64_t{B::Equal(bytes + from + 16, value)} << 16 |
                          std::uint64_t{B::Equal(bytes + from + 32, value)} << 32 |
                          std::uint64_t{B::Equal(bytes + from + 48, value)} << 48;
  const int left = length - from;
  if (left >= 64) return m;
  return left <= 0 ? 0 : m & ((std::uint64_t{1} << left) - 1);
}

// The last run of blanks (0x20s that follow no marker) among positions e - 15 to e of a
// text of length bytes, by the positions of its last blank and of its first, the first -1
// where the run may begin before those positions. Both -1 when there is no blank there, or
// when e lies past the text or too near its start for a whole block, so that the caller
// looks byte by byte.
struct BlankRun {
  int first = -1;
  int last = -1;
};

template <class B = Blocks>
ORATO_BLOCK_OP BlankRun LastBlankRunBefore(const std::uint8_t* bytes, int length, int e) noexcept {
  if (e > length || e <= kBlockBytes) return {};
  const BlockClass c = B::Classify(bytes + e - kBlockBytes);
  unsigned blanks = c.blanks & ~(c.markers << 1);
  // The byte before the block, for the block's first byte.
  if (bytes[e - kBlockBytes - 1] == kMarkerByte) blanks &= ~1u;
  if (blanks == 0) return {};
  const int base = e - kBlockBytes + 1;  // the position of bit 0
  const int top = 31 - std::countl_zero(blanks);
  // The bytes below the last blank that are none: the run starts above the highest.
  const unsigned gaps = ~blanks & ((1u << top) - 1);
  if (gaps == 0) return {-1, base + top};
  return {base + (32 - std::countl_zero(gaps)), base + top};
}

// The position of the last blank among positions e - 15 to e, as LastBlankRunBefore.
template <class B = Blocks>
ORATO_BLOCK_OP int LastBlankBefore(const std::uint8_t* bytes, int length, int e) noexcept {
  return LastBlankRunBefore<B>(bytes, length, e).last;
}

// Index of the first byte equal to value at indexes from to to - 1, or -1. Reads no byte
// outside that range.
template <class B = Blocks>
int FindByte(const std::uint8_t* bytes, int from, int to, std::uint8_t value) noexcept {
  int i = from;
  for (; i + kBlockBytes <= to; i += kBlockBytes) {
    const unsigned m = B::Equal(bytes + i, value);
    if (m != 0) return i + std::countr_zero(m);
  }
  if (i < to && to - from >= kBlockBytes) {
    // The block that ends at `to`, less what was looked at already.
    const unsigned m = B::Equal(bytes + to - kBlockBytes, value) >> (i - (to - kBlockBytes));
    return m != 0 ? i + std::countr_zero(m) : -1;
  }
  for (; i < to; ++i)
    if (bytes[i] == value) return i;
  return -1;
}

// Copies the bytes from index from up to the first one equal to value, or up to length,
// to `to`, in whole blocks (up to 15 bytes more are read and written); gives the index
// of that byte, or -1.
template <class B = Blocks>
int CopyToByte(std::uint8_t* to, const std::uint8_t* bytes, int from, int length,
               std::uint8_t value) noexcept {
  for (int i = from; i < length; i += kBlockBytes) {
    unsigned m = B::CopyEqual(to + (i - from), bytes + i, value);
    if (length - i < kBlockBytes) m &= (1u << (length - i)) - 1;
    if (m != 0) return i + std::countr_zero(m);
  }
  return -1;
}

// Copies n bytes in whole blocks: up to 15 bytes more are read and written.
inline void CopyBlocks(std::uint8_t* to, const std::uint8_t* from, int n) noexcept {
  for (int i = 0; i < n; i += kBlockBytes) std::memcpy(to + i, from + i, kBlockBytes);
}

// CopyBlocks that copies the first block whatever n is, one test fewer where a copy may
// be empty but has room for a block all the same.
inline void CopyBlocksFromOne(std::uint8_t* to, const std::uint8_t* from, int n) noexcept {
  int i = 0;
  do {
    std::memcpy(to + i, from + i, kBlockBytes);
    i += kBlockBytes;
  } while (i < n);
}

// CopyBlocks that copies the first two blocks whatever n is: a stretch of up to 32 bytes,
// most gaps between a line's words, then goes without a test that varies with its length.
inline void CopyBlocksFromTwo(std::uint8_t* to, const std::uint8_t* from, int n) noexcept {
  std::memcpy(to, from, 2 * kBlockBytes);
  for (int i = 2 * kBlockBytes; i < n; i += kBlockBytes) std::memcpy(to + i, from + i, kBlockBytes);
}

// Copies the first n bytes of one text's bytes to another's, in whole blocks where both
// have room for them behind.
inline void CopyTextBytes(std::uint8_t* to, const std::uint8_t* from, int n) noexcept {
  if (n <= Text::kCapacity - kBlockBytes) {
    CopyBlocks(to, from, n);
  } else {
    std::memcpy(to, from, static_cast<std::size_t>(n));
  }
}

// The same within one buffer, towards its front (to before from): each block is read
// before the one after it is written.
inline void MoveBlocksDown(std::uint8_t* to, const std::uint8_t* from, int n) noexcept {
  for (int i = 0; i < n; i += kBlockBytes) std::memmove(to + i, from + i, kBlockBytes);
}

}  // namespace orato
