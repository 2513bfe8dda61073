#include "orato/orato-fmt/output_buffer.h"

#include <unistd.h>

#include <cerrno>

namespace orato::fmt {

OutputBuffer::OutputBuffer(int fd) : fd_(fd), buffer_(new char[kWriteBytes]) {}

// Bytes that do not fit: what is gathered is written first, and bytes of a whole write or
// more go straight on.
void OutputBuffer::AppendBeyond(std::string_view bytes) {
  Flush();
  if (bytes.size() >= kWriteBytes) {
    WriteAll(bytes);
    return;
  }
  std::copy(bytes.begin(), bytes.end(), buffer_.get());
  size_ = bytes.size();
}

bool OutputBuffer::Flush() {
  WriteAll({buffer_.get(), size_});
  size_ = 0;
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
