// Grapheme clusters of UTF-8 text and their display columns.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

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
// mark, joiner, prepended character, jamo or regional indicator); 0 for any other. For a wide one,
// whether a line may end before it and after it where another wide one stands there: not before
// closing punctuation, not after an opening bracket.
inline constexpr std::uint8_t kColumnsMask = 3;
inline constexpr std::uint8_t kMayEndBefore = 4;
inline constexpr std::uint8_t kMayEndAfter = 8;
inline constexpr std::uint8_t kWide = 2 | kMayEndBefore | kMayEndAfter;
// An extended pictograph: one that a zero-width joiner joins to one before.
inline constexpr std::uint8_t kPictograph = 16;

constexpr bool StandsAlone(std::uint8_t bits) noexcept {
  return (bits & kColumnsMask) != 0;
}

// Of the others, those that join the one before them, in place of the bits above: a
// mark of no width, one that makes the cluster two columns wide, the zero-width joiner,
// a regional indicator. 0 for any other.
inline constexpr std::uint8_t kJoinerMask = 0x1C;
inline constexpr std::uint8_t kMark = 0x04;
inline constexpr std::uint8_t kWidener = 0x08;
inline constexpr std::uint8_t kZwj = 0x0C;
inline constexpr std::uint8_t kRegional = 0x10;

// By blocks of 256 code points below kTableEnd: the block's leaf, then the byte in it.
inline constexpr char32_t kTableEnd = 0x32400;
inline constexpr std::size_t kMaxLeaves = 64;
struct Table {
  std::uint8_t block_leaf[kTableEnd >> 8];
  std::uint8_t leaves[kMaxLeaves][256];
};
extern const Table kTable;

inline constexpr std::uint8_t kInvalid = 1;  // a byte that begins no sequence: one column

// The same bits for each code point of the first plane, in one read, for those of two and
// three bytes: most text is made of them.
inline constexpr char32_t kPlaneEnd = 0x10000;
struct Plane {
  std::uint8_t bits[kPlaneEnd];
};
extern const Plane kPlane;

[[gnu::always_inline]] inline std::uint8_t Of(char32_t cp) noexcept {
  if (cp < kPlaneEnd) return kPlane.bits[cp];
  return cp < kTableEnd ? kTable.leaves[kTable.block_leaf[cp >> 8]][cp & 0xFF] : 0;
}

// The code point at p, which is below end, as its length in bytes and its bits; a byte
// that does not begin a well-formed sequence is one byte long, and kInvalid.
struct Read {
  std::uint8_t length;
  std::uint8_t bits;
};

[[gnu::always_inline]] inline Read At(const unsigned char* p, const unsigned char* end) noexcept {
  const unsigned b = *p;
  // Every byte below 0x80 is a character of its own, a printable one of one column;
  // those that end a cluster are never asked for but as the one after a cluster.
  if (b < 0x80) return {1, 1};
  const auto rest = end - p;
  // Continuation bytes less their tag, each below 0x40 where it is one; the code point
  // then rules out the over-long forms, surrogates and what lies past the last.
  if (b >= 0xE0) {
    if (b < 0xF0) {
      if (rest >= 3) {
        const unsigned c1 = p[1] ^ 0x80u;
        const unsigned c2 = p[2] ^ 0x80u;
        const char32_t cp = (b & 0x0Fu) << 12 | c1 << 6 | c2;
        if ((c1 | c2) < 0x40 && cp >= 0x800 && (cp & 0xF800) != 0xD800) return {3, kPlane.bits[cp]};
      }
    } else if (b < 0xF5 && rest >= 4) {
      const unsigned c1 = p[1] ^ 0x80u;
      const unsigned c2 = p[2] ^ 0x80u;
      const unsigned c3 = p[3] ^ 0x80u;
      const char32_t cp = (b & 0x07u) << 18 | c1 << 12 | c2 << 6 | c3;
      if ((c1 | c2 | c3) < 0x40 && cp >= 0x10000 && cp <= 0x10FFFF) return {4, Of(cp)};
    }
  } else if (b >= 0xC2 && rest >= 2) {
    const unsigned c1 = p[1] ^ 0x80u;
    if (c1 < 0x40) return {2, kPlane.bits[(b & 0x1Fu) << 6 | c1]};
  }
  return {1, kInvalid};
}

// The bytes at the end of [begin, end) that begin a well-formed sequence and stop short of
// its last byte: 1 to 3, where text said after them may finish the code point; else 0.
inline std::size_t UnfinishedLength(const unsigned char* begin, const unsigned char* end) noexcept {
  // The second byte rules out what At rules out by the code point.
  const auto second_fits = [](unsigned lead, unsigned second) {
    return !((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) ||
             (lead == 0xF0 && second < 0x90) || (lead == 0xF4 && second > 0x8F));
  };
  // Back from the last byte, the common endings first: ASCII, then a whole sequence.
  const unsigned last = end[-1];
  if (last < 0x80) return 0;
  if (last >= 0xC0) return last >= 0xC2 && last <= 0xF4 ? 1 : 0;
  if (end - begin < 2) return 0;
  const unsigned lead2 = end[-2];
  if (lead2 >= 0xE0) return lead2 <= 0xF4 && second_fits(lead2, last) ? 2 : 0;
  if (lead2 >= 0xC0 || lead2 < 0x80 || end - begin < 3) return 0;
  const unsigned lead3 = end[-3];
  return lead3 >= 0xF0 && lead3 <= 0xF4 && second_fits(lead3, lead2) ? 3 : 0;
}

// Two-byte code points led by these bytes, U+00C0 to U+02FF (the accented Latin letters and
// IPA), all stand alone, one column each, and none is a pictograph: the table is built so.
inline constexpr unsigned char kNarrowLeadFirst = 0xC3;
inline constexpr unsigned char kNarrowLeadLast = 0xCB;

constexpr bool NarrowLead(unsigned char b) noexcept {
  return static_cast<unsigned char>(b - kNarrowLeadFirst) <= kNarrowLeadLast - kNarrowLeadFirst;
}

// The bits of each code point of three bytes led by 0xE1 to 0xEF (CJK, kana, Hangul, most
// symbols) that stands alone, 0 for any other, by an index that a multiply makes of the
// bits the three bytes hold: cheaper than putting the code point together.
struct ThreeBytePlane {
  std::uint8_t bits[0x10000];
};
extern const ThreeBytePlane kThreeBytePlane;

// The bytes as the four from the lead on read them on a little-endian processor.
inline constexpr std::uint32_t kThreeByteTagMask = 0x00C0C0F0;
inline constexpr std::uint32_t kThreeByteTags = 0x008080E0;
inline constexpr std::uint32_t kThreeBytePayload = 0x003F3F0F;
inline constexpr std::uint32_t kThreeByteMultiplier = 0x01004400;

// The index of the code point whose payload bits (lead, second, third) are those of word.
constexpr std::size_t ThreeByteIndex(std::uint32_t word) noexcept {
  return static_cast<std::uint32_t>((word & kThreeBytePayload) * kThreeByteMultiplier) >> 16;
}

// The bits of the code point at p when it is one of those, else 0. Reads the byte after it
// too, which must be readable. At's common case without its tests for the others: the lead
// rules out the over-long forms, and the surrogates hold no bits.
[[gnu::always_inline]] inline std::uint8_t ThreeByteAloneAt(const unsigned char* p) noexcept {
  std::uint32_t word;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, p, 4);
  } else {
    word = std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16;
  }
  if ((word & kThreeByteTagMask) != kThreeByteTags) return 0;
  return kThreeBytePlane.bits[ThreeByteIndex(word)];
}

// The bits of a cluster, as a lone code point has them.
constexpr std::uint8_t BitsOf(const Cluster& c) noexcept {
  if (!c.wide) return c.columns;
  return static_cast<std::uint8_t>(2 | (c.closes ? 0 : kMayEndBefore) |
                                   (c.opens ? 0 : kMayEndAfter));
}

}  // namespace glyph

// The cluster that begins at p, which must be below end and must not be a blank, a control
// character or ESC; the cluster stops before any of those. A byte that does not begin a
// well-formed UTF-8 sequence is a cluster of its own, one column wide.
Cluster NextCluster(const unsigned char* p, const unsigned char* end) noexcept;

// The cluster at p as utf8proc segments and measures it, whatever its code points; under
// the same terms as NextCluster.
Cluster MeasureCluster(const unsigned char* p, const unsigned char* end) noexcept;

// The same cluster, where the code point at p, read as r, does not stand alone beside the
// next: one that stands alone, or a pair of regional indicators, with the joiners of the
// table after it is measured here, as utf8proc would; any other by utf8proc. next is the
// code point after r where it is read already, else {0, 0}. Given as its length and bits,
// with the code point after it read ({0, 0} at end).
struct Joined {
  std::size_t bytes;
  std::uint8_t bits;
  glyph::Read after;
};
Joined JoinedCluster(const unsigned char* p, const unsigned char* end, glyph::Read r,
                     glyph::Read next) noexcept;

// A step of a walk over clusters, the one home of its rule: the cluster at p, whose first
// code point is r, given as its bits (as a lone code point has them); p and r move on to the
// next cluster and its first code point ({0, 0} at end). Two common code points side by side
// are two clusters, decided here; JoinedCluster decides wherever another one stands next to
// them.
[[gnu::always_inline]] inline std::uint8_t StepCluster(const unsigned char*& p,
                                                       const unsigned char* end,
                                                       glyph::Read& r) noexcept {
  glyph::Read next{0, 0};
  if (glyph::StandsAlone(r.bits)) {
    const unsigned char* const q = p + r.length;
    if (q < end) next = glyph::At(q, end);
    if (next.length == 0 || glyph::StandsAlone(next.bits)) {
      const std::uint8_t bits = r.bits;
      p = q;
      r = next;
      return bits;
    }
  }
  const Joined j = JoinedCluster(p, end, r, next);
  p += j.bytes;
  r = j.after;
  return j.bits;
}

// The cluster that bits describe, bytes long.
constexpr Cluster ClusterOf(std::size_t bytes, std::uint8_t bits) noexcept {
  const auto columns = static_cast<std::uint8_t>(bits & glyph::kColumnsMask);
  const bool wide = columns == 2;
  return {bytes, columns, wide, wide && (bits & glyph::kMayEndBefore) == 0,
          wide && (bits & glyph::kMayEndAfter) == 0};
}

// The clusters of [p, end) one after the other, each as NextCluster gives it; the code
// point that ends one is read once, for the next.
class ClusterWalker {
 public:
  ClusterWalker(const unsigned char* p, const unsigned char* end) noexcept : at_(p), end_(end) {}
  bool Done() const noexcept { return at_ >= end_; }
  const unsigned char* At() const noexcept { return at_; }

  Cluster Next() noexcept {
    const unsigned char* const p = at_;
    if (ahead_.length == 0) ahead_ = glyph::At(p, end_);
    const std::uint8_t bits = StepCluster(at_, end_, ahead_);
    return ClusterOf(static_cast<std::size_t>(at_ - p), bits);
  }

 private:
  const unsigned char* at_;
  const unsigned char* end_;
  glyph::Read ahead_{0, 0};  // the code point at at_, when already read
};

// True for the bytes that never go into a cluster: the blank, C0 controls, DEL and ESC.
constexpr bool EndsCluster(unsigned char c) noexcept {
  return c <= 0x20 || c == 0x7F;
}

}  // namespace orato::flow
