// orato-fmt's output: bytes gathered into writes of 64 KiB (a pipe's size) on a file
// descriptor, the first failure kept.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string_view>

namespace orato::fmt {

class OutputBuffer {
 public:
  explicit OutputBuffer(int fd);

  // Inline, as it runs for every piece of every line: a copy while there is room.
  void Append(std::string_view bytes) {
    if (bytes.size() <= kWriteBytes - size_) {
      std::copy(bytes.begin(), bytes.end(), buffer_.get() + size_);
      size_ += bytes.size();
    } else {
      AppendBeyond(bytes);
    }
  }
  // Room for `bytes` more at the end, written in place and kept by Commit; nullptr for
  // more than a write holds.
  char* Room(std::size_t bytes) {
    if (bytes > kWriteBytes - size_) {
      if (bytes > kWriteBytes) return nullptr;
      Flush();
    }
    return buffer_.get() + size_;
  }
  // The first `bytes` of the room that Room gave, kept.
  void Commit(std::size_t bytes) noexcept { size_ += bytes; }
  // Writes what is gathered; false once a write has failed.
  bool Flush();
  bool Failed() const noexcept { return error_ != 0; }
  int Error() const noexcept { return error_; }

 private:
  static constexpr std::size_t kWriteBytes = std::size_t{1} << 16;
  void AppendBeyond(std::string_view bytes);
  void WriteAll(std::string_view bytes);

  int fd_;
  int error_ = 0;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
};

}  // namespace orato::fmt
