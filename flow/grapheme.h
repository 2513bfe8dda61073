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

// The cluster that begins at p, which must be below end and must not be a blank, a control
// character or ESC; the cluster stops before any of those. A byte that does not begin a
// well-formed UTF-8 sequence is a cluster of its own, one column wide.
Cluster NextCluster(const unsigned char* p, const unsigned char* end) noexcept;

// The clusters of [p, end) one after the other, each as NextCluster gives it; the code
// point that ends one is decoded once, for the next.
class ClusterWalker {
 public:
  ClusterWalker(const unsigned char* p, const unsigned char* end) noexcept : at_(p), end_(end) {}
  bool Done() const noexcept { return at_ >= end_; }
  const unsigned char* At() const noexcept { return at_; }
  Cluster Next() noexcept;

 private:
  const unsigned char* at_;
  const unsigned char* end_;
  char32_t first_ = 0;
  int first_length_ = 0;  // of first_, decoded at at_; 0 when not yet
  int first_plain_ = 0;   // its PlainWidth where that is known and not 0; 0 otherwise
};

// True for the bytes that never go into a cluster: the blank, C0 controls, DEL and ESC.
constexpr bool EndsCluster(unsigned char c) noexcept {
  return c <= 0x20 || c == 0x7F;
}

}  // namespace orato::flow
