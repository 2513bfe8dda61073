// A growable array of plain values for the pending text, cheap where the per-piece path
// needs it: an append checks the room once and grows out of line, new room is not filled,
// and a front taken away only moves a head, the live part being moved down when room runs
// out, so that a line leaving costs nothing for the bytes behind it.
#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <stdexcept>
#include <type_traits>

namespace orato::flow {

template <typename T>
class FlatBuffer {
  static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

 public:
  FlatBuffer() = default;
  FlatBuffer(const FlatBuffer& other) { *this = other; }
  FlatBuffer& operator=(const FlatBuffer& other) {
    if (this == &other) return *this;
    head_ = 0;
    end_ = 0;
    if (!other.empty()) std::memcpy(Extend(other.size()), other.data(), other.size() * sizeof(T));
    return *this;
  }
  FlatBuffer(FlatBuffer&& other) noexcept { *this = std::move(other); }
  FlatBuffer& operator=(FlatBuffer&& other) noexcept {
    store_ = std::move(other.store_);
    capacity_ = other.capacity_;
    head_ = other.head_;
    end_ = other.end_;
    other.capacity_ = other.head_ = other.end_ = 0;
    return *this;
  }

  T* data() noexcept { return store_.get() + head_; }
  const T* data() const noexcept { return store_.get() + head_; }
  std::size_t size() const noexcept { return end_ - head_; }
  bool empty() const noexcept { return end_ == head_; }
  T& operator[](std::size_t i) noexcept { return data()[i]; }
  const T& operator[](std::size_t i) const noexcept { return data()[i]; }
  T& back() noexcept { return store_[end_ - 1]; }
  std::span<T> Span() noexcept { return {data(), size()}; }
  std::span<const T> Span() const noexcept { return {data(), size()}; }
  // Values that may be read from data() on: the live ones and those past them, which hold
  // no set value but at least kReadPastBytes, so that a reader may take whole blocks.
  std::size_t Readable() const noexcept {
    return store_ != nullptr ? capacity_ + kReadPast - head_ : 0;
  }
  static constexpr std::size_t kReadPastBytes = 16;

  // n more values at the end, not yet set: the caller writes them.
  T* Extend(std::size_t n) {
    if (capacity_ - end_ < n) MakeRoom(n);
    T* const at = store_.get() + end_;
    end_ += n;
    return at;
  }
  T& Push() { return *Extend(1); }
  // The room for values past the end before any is moved or the store grows.
  std::size_t Room() const noexcept { return capacity_ - end_; }
  void Reserve(std::size_t n) {
    if (capacity_ - end_ < n) MakeRoom(n);
  }
  // Extend where Room() holds n at least: no test for it.
  T* ExtendInRoom(std::size_t n) noexcept {
    T* const at = store_.get() + end_;
    end_ += n;
    return at;
  }
  void Append(const T* values, std::size_t n) { CopyFew(Extend(n), values, n); }

  // The last n values given back, as room made by Extend and not filled.
  void DropBack(std::size_t n) noexcept { end_ -= n; }
  void DropFront(std::size_t n) noexcept {
    head_ += n;
    if (head_ == end_) head_ = end_ = 0;
  }
  void Clear() noexcept { head_ = end_ = 0; }

  // The copy of a few values, inlined: most pieces are a word of a few bytes, for which a
  // library call costs more than the copy. Up to 64 bytes without a call: blocks of 16, the
  // last one ending with the bytes.
  static void CopyFew(T* to, const T* from, std::size_t n) noexcept {
    if constexpr (sizeof(T) == 1) {
      if (n > 16 && n <= 64) return CopyFewOf<17, 64>(to, from, n);
      if (n <= 16) {
        if (n >= 8) return CopyFewOf<8, 16>(to, from, n);
        if (n >= 4) return CopyFewOf<4, 7>(to, from, n);
        if (n > 0) CopyFewOf<1, 3>(to, from, n);
        return;
      }
    }
    if (n > 0) std::memcpy(to, from, n * sizeof(T));
  }
  // CopyFew of a count that lies within kLeast..kMost, for a caller that has told them
  // apart already: no test of it.
  template <std::size_t kLeast, std::size_t kMost>
  static void CopyFewOf(T* to, const T* from, std::size_t n) noexcept {
    if constexpr (sizeof(T) == 1 && kLeast >= 1 && kMost <= 3) {
      to[0] = from[0];
      to[n / 2] = from[n / 2];
      to[n - 1] = from[n - 1];
    } else if constexpr (sizeof(T) == 1 && kLeast >= 4 && kMost <= 8) {
      Move4(to, from);
      Move4(to + n - 4, from + n - 4);
    } else if constexpr (sizeof(T) == 1 && kLeast >= 8 && kMost <= 16) {
      Move8(to, from);
      Move8(to + n - 8, from + n - 8);
    } else if constexpr (sizeof(T) == 1 && kLeast > 16 && kMost <= 64) {
      for (std::size_t i = 0; i + 16 < n; i += 16) Move16(to + i, from + i);
      Move16(to + n - 16, from + n - 16);
    } else {
      CopyFew(to, from, n);
    }
  }

 private:
  static void Move16(void* to, const void* from) noexcept {
    unsigned char v[16];
    std::memcpy(v, from, 16);
    std::memcpy(to, v, 16);
  }
  static void Move8(void* to, const void* from) noexcept {
    unsigned char v[8];
    std::memcpy(v, from, 8);
    std::memcpy(to, v, 8);
  }
  static void Move4(void* to, const void* from) noexcept {
    unsigned char v[4];
    std::memcpy(v, from, 4);
    std::memcpy(to, v, 4);
  }

  // Room for n more: the live values moved to the front where that leaves at least half
  // free, so that each is moved a bounded number of times; otherwise a store twice as large.
  // The first holds 64: a line's dozen or so words and gaps moved every few words cost more
  // than the room.
  [[gnu::noinline]] void MakeRoom(std::size_t n) {
    const std::size_t live = size();
    if (n > std::size_t(-1) / sizeof(T) - live) {
      throw std::length_error("orato::flow: text too long");
    }
    if (head_ > 0 && live + n <= capacity_ / 2) {
      std::memmove(store_.get(), data(), live * sizeof(T));
    } else {
      std::size_t capacity = capacity_ < 64 ? 64 : 2 * capacity_;
      if (capacity < live + n) capacity = live + n;
      auto store = std::make_unique_for_overwrite<T[]>(capacity + kReadPast);
      if (live > 0) std::memcpy(store.get(), data(), live * sizeof(T));
      store_ = std::move(store);
      capacity_ = capacity;
    }
    head_ = 0;
    end_ = live;
  }

  static constexpr std::size_t kReadPast = (kReadPastBytes + sizeof(T) - 1) / sizeof(T);

  std::unique_ptr<T[]> store_;  // capacity_ values and kReadPast more
  std::size_t capacity_ = 0;
  std::size_t head_ = 0;  // the values before it are gone
  std::size_t end_ = 0;
};

}  // namespace orato::flow
