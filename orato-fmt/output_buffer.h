// orato-fmt's output: bytes gathered into writes of 64 KiB (a pipe's size) on a file
// descriptor, the first failure kept.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orato::fmt {

class OutputBuffer {
 public:
  explicit OutputBuffer(int fd);

  void Append(std::string_view bytes);
  // Writes what is gathered; false once a write has failed.
  bool Flush();
  bool Failed() const noexcept { return error_ != 0; }
  int Error() const noexcept { return error_; }

 private:
  static constexpr std::size_t kWriteBytes = std::size_t{1} << 16;
  void WriteAll(std::string_view bytes);

  int fd_;
  int error_ = 0;
  std::string buffer_;
};

}  // namespace orato::fmt
