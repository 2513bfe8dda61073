#include "orato/orato-fmt/output_buffer.h"

#include <unistd.h>

#include <cerrno>

namespace orato::fmt {

OutputBuffer::OutputBuffer(int fd) : fd_(fd) {
  buffer_.reserve(kWriteBytes);
}

void OutputBuffer::Append(std::string_view bytes) {
  if (Failed()) return;
  if (buffer_.size() + bytes.size() > kWriteBytes) {
    Flush();
    if (bytes.size() >= kWriteBytes) {
      WriteAll(bytes);
      return;
    }
  }
  buffer_.append(bytes);
}

bool OutputBuffer::Flush() {
  WriteAll(buffer_);
  buffer_.clear();
  return !Failed();
}

void OutputBuffer::WriteAll(std::string_view bytes) {
  while (!bytes.empty() && !Failed()) {
    const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno != EINTR) {
      error_ = errno;
    } else if (n == 0) {
      error_ = EIO;
    }
  }
}

}  // namespace orato::fmt
