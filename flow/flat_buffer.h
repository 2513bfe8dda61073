// A growable array of plain values for the pending text, cheap where the per-piece path
// needs it: an append checks the room once and grows out of line, new room is not filled,
// and a front taken away only moves a head, the live part being moved down when room runs
// out, so that a line leaving costs nothing for the bytes behind it.
#pragma once

#include <cstddef>
#include <cstdint>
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
    head_ = end_ = store_.get();
    if (!other.empty()) std::memcpy(Extend(other.size()), other.data(), other.size() * sizeof(T));
    return *this;
  }
  FlatBuffer(FlatBuffer&& other) noexcept { *this = std::move(other); }
  FlatBuffer& operator=(FlatBuffer&& other) noexcept {
    store_ = std::move(other.store_);
    head_ = other.head_;
    end_ = other.end_;
    limit_ = other.limit_;
    other.head_ = other.end_ = other.limit_ = nullptr;
    return *this;
  }

  T* data() noexcept { return head_; }
  const T* data() const noexcept { return head_; }
  std::size_t size() const noexcept { return static_cast<std::size_t>(end_ - head_); }
  bool empty() const noexcept { return end_ == head_; }
  T& operator[](std::size_t i) noexcept { return head_[i]; }
  const T& operator[](std::size_t i) const noexcept { return head_[i]; }
  T& back() noexcept { return end_[-1]; }
  std::span<T> Span() noexcept { return {head_, size()}; }
  std::span<const T> Span() const noexcept { return {head_, size()}; }
  // Values that may be read from data() on: the live ones and those past them, which hold
  // no set value but at least kReadPastBytes, so that a reader may take whole blocks.
  std::size_t Readable() const noexcept {
    return store_ != nullptr ? static_cast<std::size_t>(limit_ - head_) + kReadPast : 0;
  }
  static constexpr std::size_t kReadPastBytes = 16;

  // n more values at the end, not yet set: the caller writes them.
  T* Extend(std::size_t n) {
    if (Room() < n) MakeRoom(n);
    return ExtendInRoom(n);
  }
  T& Push() { return *Extend(1); }
  // The room for values past the end before any is moved or the store grows.
  std::size_t Room() const noexcept { return static_cast<std::size_t>(limit_ - end_); }
  // Room() > 0, in one compare.
  bool HasRoom() const noexcept { return end_ != limit_; }
  // Room() >= n for a small n (one that cannot carry the end's address past the largest),
  // as the end the values would move it to, which an append works out too.
  bool HasRoomForFew(std::size_t n) const noexcept {
    return reinterpret_cast<std::uintptr_t>(end_) + n * sizeof(T) <=
           reinterpret_cast<std::uintptr_t>(limit_);
  }
  void Reserve(std::size_t n) {
    if (Room() < n) MakeRoom(n);
  }
  // Extend where Room() holds n at least: no test for it.
  T* ExtendInRoom(std::size_t n) noexcept {
    T* const at = end_;
    end_ = at + n;
    return at;
  }
  void Append(const T* values, std::size_t n) { CopyFew(Extend(n), values, n); }

  // The last n values given back, as room made by Extend and not filled.
  void DropBack(std::size_t n) noexcept { end_ -= n; }
  void DropFront(std::size_t n) noexcept {
    head_ += n;
    if (head_ == end_) head_ = end_ = store_.get();
  }
  void Clear() noexcept { head_ = end_ = store_.get(); }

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
    const auto capacity_now = static_cast<std::size_t>(limit_ - store_.get());
    if (head_ != store_.get() && live + n <= capacity_now / 2) {
      std::memmove(store_.get(), head_, live * sizeof(T));
    } else {
      std::size_t capacity = capacity_now < 64 ? 64 : 2 * capacity_now;
      if (capacity < live + n) capacity = live + n;
      auto store = std::make_unique_for_overwrite<T[]>(capacity + kReadPast);
      if (live > 0) std::memcpy(store.get(), head_, live * sizeof(T));
      store_ = std::move(store);
      limit_ = store_.get() + capacity;
    }
    head_ = store_.get();
    end_ = head_ + live;
  }

  static constexpr std::size_t kReadPast = (kReadPastBytes + sizeof(T) - 1) / sizeof(T);

  // Pointers, not indexes, so that an append finds its place without adding to the store.
  std::unique_ptr<T[]> store_;  // up to limit_, and kReadPast more
  T* head_ = nullptr;           // the values before it are gone
  T* end_ = nullptr;
  T* limit_ = nullptr;
};

}  // namespace orato::flow
