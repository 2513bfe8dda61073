// Grapheme clusters of UTF-8 text and their display columns.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orato::flow {

struct Cluster {
  std::size_t bytes = 0;
  std::uint8_t columns = 0;  // 0, 1 or 2
  // Two columns wide (ideographs, kana, Hangul, emoji): between two such clusters a line
  // may end, as they are written without blanks.
  bool wide = false;
  // Closing and opening punctuation, which a line neither begins with nor ends with.
  bool closes = false;
  bool opens = false;
};

// What the common code points are, without utf8proc: a byte each, of the bits below.
namespace glyph {

// 1 or 2 columns for a code point that never joins another such one in a cluster (no
// mark, joiner, prepended character, jamo or regional indicator); 0 for any other, which
// utf8proc then measures.
inline constexpr std::uint8_t kColumnsMask = 3;
inline constexpr std::uint8_t kClosesBit = 4;  // of a wide one only
inline constexpr std::uint8_t kOpensBit = 8;   // of a wide one only

// By blocks of 256 code points below kTableEnd: the block's leaf, then the byte in it.
inline constexpr char32_t kTableEnd = 0x32400;
inline constexpr std::size_t kMaxLeaves = 48;
struct Table {
  std::uint8_t block_leaf[kTableEnd >> 8];
  std::uint8_t leaves[kMaxLeaves][256];
};
extern const Table kTable;

inline constexpr std::uint8_t kInvalid = 1;  // a byte that begins no sequence: one column

[[gnu::always_inline]] inline std::uint8_t Of(char32_t cp) noexcept {
  return cp < kTableEnd ? kTable.leaves[kTable.block_leaf[cp >> 8]][cp & 0xFF] : 0;
}

// The code point at p, which is below end, as its length in bytes and its bits; a byte
// that does not begin a well-formed sequence is one byte long, and kInvalid.
struct Read {
  std::uint8_t length;
  std::uint8_t bits;
};

[[gnu::always_inline]] inline Read At(const unsigned char* p, const unsigned char* end) noexcept {
  const unsigned char b = *p;
  // Every byte below 0x80 is a character of its own, a printable one of one column;
  // those that end a cluster are never asked for but as the one after a cluster.
  if (b < 0x80) return {1, 1};
  const auto rest = end - p;
  if (b >= 0xE0 && b <= 0xEF && rest >= 3) {
    const unsigned char low = b == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = b == 0xED ? 0x9F : 0xBF;
    if (p[1] < low || p[1] > high || (p[2] & 0xC0) != 0x80) return {1, kInvalid};
    return {3, Of(char32_t{b & 0x0Fu} << 12 | char32_t{p[1] & 0x3Fu} << 6 | (p[2] & 0x3Fu))};
  }
  if (b >= 0xC2 && b <= 0xDF && rest >= 2) {
    if ((p[1] & 0xC0) != 0x80) return {1, kInvalid};
    return {2, Of(char32_t{b & 0x1Fu} << 6 | (p[1] & 0x3Fu))};
  }
  if (b >= 0xF0 && b <= 0xF4 && rest >= 4) {
    const unsigned char low = b == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = b == 0xF4 ? 0x8F : 0xBF;
    if (p[1] < low || p[1] > high || (p[2] & 0xC0) != 0x80 || (p[3] & 0xC0) != 0x80) {
      return {1, kInvalid};
    }
    return {4, Of(char32_t{b & 0x07u} << 18 | char32_t{p[1] & 0x3Fu} << 12 |
                  char32_t{p[2] & 0x3Fu} << 6 | (p[3] & 0x3Fu))};
  }
  return {1, kInvalid};
}

}  // namespace glyph

// The cluster that begins at p, which must be below end and must not be a blank, a control
// character or ESC; the cluster stops before any of those. A byte that does not begin a
// well-formed UTF-8 sequence is a cluster of its own, one column wide.
Cluster NextCluster(const unsigned char* p, const unsigned char* end) noexcept;

// The cluster at p as utf8proc segments and measures it, whatever its code points; under
// the same terms as NextCluster.
Cluster MeasureCluster(const unsigned char* p, const unsigned char* end) noexcept;

// The clusters of [p, end) one after the other, each as NextCluster gives it; the code
// point that ends one is read once, for the next.
class ClusterWalker {
 public:
  ClusterWalker(const unsigned char* p, const unsigned char* end) noexcept : at_(p), end_(end) {}
  bool Done() const noexcept { return at_ >= end_; }
  const unsigned char* At() const noexcept { return at_; }

  // Two common code points side by side are two clusters, decided here; utf8proc decides
  // wherever another one stands next to them.
  Cluster Next() noexcept {
    const unsigned char* const p = at_;
    const glyph::Read first = ahead_.length != 0 ? ahead_ : glyph::At(p, end_);
    ahead_.length = 0;
    if (first.bits != 0) {
      const unsigned char* const q = p + first.length;
      if (q >= end_) {
        at_ = q;
        return Alone(first);
      }
      const glyph::Read next = glyph::At(q, end_);
      if (next.bits != 0) {
        ahead_ = next;
        at_ = q;
        return Alone(first);
      }
    }
    const Cluster c = MeasureCluster(p, end_);
    at_ = p + c.bytes;
    return c;
  }

 private:
  static Cluster Alone(glyph::Read r) noexcept {
    const std::uint8_t columns = r.bits & glyph::kColumnsMask;
    return {r.length, columns, columns == 2, (r.bits & glyph::kClosesBit) != 0,
            (r.bits & glyph::kOpensBit) != 0};
  }

  const unsigned char* at_;
  const unsigned char* end_;
  glyph::Read ahead_{0, 0};  // the code point at at_, when already read
};

// True for the bytes that never go into a cluster: the blank, C0 controls, DEL and ESC.
constexpr bool EndsCluster(unsigned char c) noexcept {
  return c <= 0x20 || c == 0x7F;
}

}  // namespace orato::flow
