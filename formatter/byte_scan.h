// Searches and copies over the bytes of a line, sixteen at a time where the processor
// allows, for the formatter's hot paths.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace orato {

inline constexpr int kBlockBytes = 16;

// Index of the first byte equal to value at indexes from to to - 1, or -1. Reads no byte
// outside that range.
inline int FindByte(const std::uint8_t* bytes, int from, int to, std::uint8_t value) noexcept {
#ifdef __SSE2__
  const __m128i v = _mm_set1_epi8(static_cast<char>(value));
  int i = from;
  for (; i + kBlockBytes <= to; i += kBlockBytes) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    const auto m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, v)));
    if (m != 0) return i + std::countr_zero(m);
  }
  if (i < to && to - from >= kBlockBytes) {
    // The block that ends at `to`, less what was looked at already.
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + to - kBlockBytes));
    const auto m =
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, v))) >> (i - (to - kBlockBytes));
    return m != 0 ? i + std::countr_zero(m) : -1;
  }
  for (; i < to; ++i)
    if (bytes[i] == value) return i;
  return -1;
#else
  if (from >= to) return -1;
  const void* p = std::memchr(bytes + from, value, static_cast<std::size_t>(to - from));
  return p == nullptr ? -1 : static_cast<int>(static_cast<const std::uint8_t*>(p) - bytes);
#endif
}

// Bit i: the byte at index block + i, for indexes below length, equals value. Reads no
// byte at or past length.
inline unsigned BlockMask(const std::uint8_t* bytes, int block, int length,
                          std::uint8_t value) noexcept {
#ifdef __SSE2__
  const __m128i v = _mm_set1_epi8(static_cast<char>(value));
  if (block + kBlockBytes <= length) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + block));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, v)));
  }
  if (length >= kBlockBytes) {
    // The block that ends at length, shifted to start at `block`.
    const __m128i b =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + length - kBlockBytes));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, v))) >>
           (block - (length - kBlockBytes));
  }
#endif
  unsigned m = 0;
  for (int i = block; i < length && i < block + kBlockBytes; ++i)
    if (bytes[i] == value) m |= 1u << (i - block);
  return m;
}

// Copies n bytes in whole blocks: up to 15 bytes more are read and written.
inline void CopyBlocks(std::uint8_t* to, const std::uint8_t* from, int n) noexcept {
  for (int i = 0; i < n; i += kBlockBytes) std::memcpy(to + i, from + i, kBlockBytes);
}

// The same within one buffer, towards its front (to before from): each block is read
// before the one after it is written.
inline void MoveBlocksDown(std::uint8_t* to, const std::uint8_t* from, int n) noexcept {
  for (int i = 0; i < n; i += kBlockBytes) std::memmove(to + i, from + i, kBlockBytes);
}

// Copies the bytes from index from up to the first one equal to value, or up to length,
// to `to`, in whole blocks (up to 15 bytes more are read and written); gives the index
// of that byte, or -1.
inline int CopyToByte(std::uint8_t* to, const std::uint8_t* bytes, int from, int length,
                      std::uint8_t value) noexcept {
#ifdef __SSE2__
  const __m128i v = _mm_set1_epi8(static_cast<char>(value));
  for (int i = from; i < length; i += kBlockBytes) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to + (i - from)), b);
    auto m = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(b, v)));
    if (length - i < kBlockBytes) m &= (1u << (length - i)) - 1;
    if (m != 0) return i + std::countr_zero(m);
  }
  return -1;
#else
  const int at = FindByte(bytes, from, length, value);
  std::memcpy(to, bytes + from, static_cast<std::size_t>((at >= 0 ? at : length) - from));
  return at;
#endif
}

}  // namespace orato
