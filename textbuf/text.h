// The run-time's string type: a length byte and up to 255 bytes, held by value.
// Positions count from 1. Every operation cuts its result to 255 bytes and
// treats positions outside the text as giving an empty or shorter result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace orato {

class Text {
 public:
  static constexpr int kCapacity = 255;

  constexpr Text() noexcept { Clear(); }
  // An empty text whose bytes are left unwritten, for a caller that writes what it keeps
  // at once, where zeroing all 256 first would cost more than the writing.
  struct Unwritten {};
  explicit Text(Unwritten) noexcept : len_(0) {}
  // Implicit, so that literals can be passed wherever a text is expected.
  constexpr Text(const char* s) noexcept {  // NOLINT(google-explicit-constructor)
    Clear();
    while (len_ < kCapacity && s[len_] != '\0') {
      bytes_[len_] = static_cast<std::uint8_t>(s[len_]);
      ++len_;
    }
  }
  constexpr Text(std::string_view s) noexcept {  // NOLINT(google-explicit-constructor)
    Clear();
    Assign(s.data(), s.size());
  }
  // As a string_view: more than 255 bytes are cut like any text.
  Text(const std::string& s) noexcept  // NOLINT(google-explicit-constructor)
      : Text(std::string_view(s)) {}
  constexpr Text(const char* s, std::size_t n) noexcept {
    Clear();
    Assign(s, n);
  }

  [[nodiscard]] static constexpr Text Char(std::uint8_t c) noexcept {
    Text t;
    t.bytes_[0] = c;
    t.len_ = 1;
    return t;
  }

  constexpr int Length() const noexcept { return len_; }
  constexpr bool Empty() const noexcept { return len_ == 0; }

  // Byte at a position from 1 to Length().
  constexpr std::uint8_t At(int pos) const noexcept { return bytes_[pos - 1]; }
  // The last byte, or 0 for the empty text, without a test: the length byte stands just
  // before the bytes, so the empty text's is its own 0.
  std::uint8_t LastByteOrZero() const noexcept {
    static_assert(offsetof(Text, bytes_) == offsetof(Text, len_) + 1);
    return reinterpret_cast<const std::uint8_t*>(this)[offsetof(Text, len_) + len_];
  }
  constexpr void Set(int pos, std::uint8_t c) noexcept { bytes_[pos - 1] = c; }

  constexpr const std::uint8_t* Bytes() const noexcept { return bytes_; }
  constexpr std::uint8_t* Bytes() noexcept { return bytes_; }
  // Sets the length byte, cut to 0..255; the bytes beyond the old length are whatever they were.
  constexpr void SetLength(int n) noexcept {
    len_ = static_cast<std::uint8_t>(n < 0 ? 0 : (n > kCapacity ? kCapacity : n));
  }

  std::string_view View() const noexcept { return {reinterpret_cast<const char*>(bytes_), len_}; }
  std::string Str() const { return std::string(View()); }

  // Concatenation: as many leading bytes of the right value as fit.
  constexpr Text& operator+=(const Text& right) noexcept {
    const int n = right.len_;  // read first: right may be *this
    int room = kCapacity - len_;
    int take = n < room ? n : room;
    // Also for right == *this: the bytes taken lie before the bytes they go to.
    CopyBytes(bytes_ + len_, right.bytes_, take);
    len_ = static_cast<std::uint8_t>(len_ + take);
    return *this;
  }
  [[nodiscard]] friend constexpr Text operator+(Text left, const Text& right) noexcept {
    left += right;
    return left;
  }

  // Copy of a range: a start below 1 counts as 1; a start past the end or a count
  // below 1 gives the empty text; the count is cut to the bytes that remain.
  [[nodiscard]] constexpr Text Copy(int start, int count) const noexcept {
    Text t;
    if (start < 1) start = 1;
    if (start > len_ || count < 1) return t;
    int avail = len_ - start + 1;
    int n = count < avail ? count : avail;
    CopyBytes(t.bytes_, bytes_ + start - 1, n);
    t.len_ = static_cast<std::uint8_t>(n);
    return t;
  }

  // Insertion at p: p of 1 or less inserts at the front, p past the end appends.
  constexpr void Insert(Text ins, int p) noexcept {
    if (p < 1) p = 1;
    if (p > len_ + 1) p = len_ + 1;
    // The part from p on moves right by as much of ins as fits, keeping what fits of it.
    const int room = kCapacity - (p - 1);
    const int put = ins.len_ < room ? ins.len_ : room;
    const int tail = len_ - (p - 1) < room - put ? len_ - (p - 1) : room - put;
    MoveBytes(bytes_ + p - 1 + put, bytes_ + p - 1, tail);
    CopyBytes(bytes_ + p - 1, ins.bytes_, put);
    len_ = static_cast<std::uint8_t>(p - 1 + put + tail);
  }

  // Deletion: a count of 0 or less changes nothing; the bytes p..p+count-1 that exist go.
  constexpr void Delete(int p, int count) noexcept {
    if (count <= 0 || p > len_) return;
    if (p < 1) {
      // Counted wide: p and count may be any int.
      const long long left = static_cast<long long>(count) - (1 - static_cast<long long>(p));
      if (left <= 0) return;
      count = static_cast<int>(left);
      p = 1;
    }
    if (count >= len_ - p + 1) {  // everything from p on goes
      len_ = static_cast<std::uint8_t>(p - 1);
      return;
    }
    const int end = p - 1 + count;  // last deleted position
    int keep = len_ - end;
    MoveBytes(bytes_ + p - 1, bytes_ + end, keep);
    len_ = static_cast<std::uint8_t>(len_ - count);
  }

  friend constexpr bool operator==(const Text& a, const Text& b) noexcept {
    if (a.len_ != b.len_) return false;
    if (!std::is_constant_evaluated()) return std::memcmp(a.bytes_, b.bytes_, a.len_) == 0;
    for (int i = 0; i < a.len_; ++i)
      if (a.bytes_[i] != b.bytes_[i]) return false;
    return true;
  }

 private:
  static constexpr std::uint8_t kZeroBlock[16] = {};

  // Every byte zero, the length too. At run time in 16 stores of a block of zeros: the
  // compiler would make the zeroing of the members a string instruction, which costs more
  // to start than a short text takes to fill.
  constexpr void Clear() noexcept {
    if (!std::is_constant_evaluated()) {
#pragma GCC unroll 16
      for (int i = 0; i < static_cast<int>(sizeof(Text)); i += 16)
        std::memcpy(reinterpret_cast<unsigned char*>(this) + i, kZeroBlock, 16);
      return;
    }
    len_ = 0;
    for (std::uint8_t& b : bytes_) b = 0;
  }

  constexpr void Assign(const char* s, std::size_t n) noexcept {
    len_ = static_cast<std::uint8_t>(n > kCapacity ? kCapacity : n);
    if (!std::is_constant_evaluated()) {
      CopyBytes(bytes_, reinterpret_cast<const std::uint8_t*>(s), len_);
      return;
    }
    for (int i = 0; i < len_; ++i) bytes_[i] = static_cast<std::uint8_t>(s[i]);
  }

  // Block copies at run time; byte loops where the value must be known at compile time.
  // At run time in fixed-size pieces, the last one ending exactly at n: a copy of unknown
  // length would otherwise become a library call or a string instruction that costs more
  // to start than a short text takes to copy.
  static constexpr void CopyBytes(std::uint8_t* to, const std::uint8_t* from, int n) noexcept {
    if (!std::is_constant_evaluated()) {
      if (n >= 16) {
        for (int i = 0; i + 16 <= n; i += 16) std::memcpy(to + i, from + i, 16);
        std::memcpy(to + n - 16, from + n - 16, 16);
      } else if (n >= 8) {
        std::memcpy(to, from, 8);
        std::memcpy(to + n - 8, from + n - 8, 8);
      } else if (n >= 4) {
        std::memcpy(to, from, 4);
        std::memcpy(to + n - 4, from + n - 4, 4);
      } else {
        for (int i = 0; i < n; ++i) to[i] = from[i];
      }
      return;
    }
    for (int i = 0; i < n; ++i) to[i] = from[i];
  }
  static constexpr void MoveBytes(std::uint8_t* to, const std::uint8_t* from, int n) noexcept {
    if (!std::is_constant_evaluated()) {
      if (n > 0) std::memmove(to, from, static_cast<std::size_t>(n));
      return;
    }
    if (to < from) {
      for (int i = 0; i < n; ++i) to[i] = from[i];
    } else {
      for (int i = n - 1; i >= 0; --i) to[i] = from[i];
    }
  }

  // Set by Clear in every constructor but Unwritten's.
  std::uint8_t len_;
  std::uint8_t bytes_[kCapacity];
};

static_assert(sizeof(Text) == 256);
// Clear writes its bytes whole.
static_assert(std::is_trivially_copyable_v<Text>);

// Position of the leftmost occurrence of needle in haystack, or 0. The empty text is
// found at position 1 of any non-empty text and not at all in the empty text.
[[nodiscard]] constexpr int Pos(const Text& needle, const Text& haystack) noexcept {
  const int n = needle.Length(), h = haystack.Length();
  if (h == 0) return 0;
  for (int p = 1; p + n - 1 <= h; ++p) {
    int i = 0;
    while (i < n && haystack.At(p + i) == needle.At(1 + i)) ++i;
    if (i == n) return p;
  }
  return 0;
}

}  // namespace orato
