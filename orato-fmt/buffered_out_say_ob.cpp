#include "orato-fmt/buffered_out_say_ob.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orato::fmt {

BufferedOutSayOb::BufferedOutSayOb(int fd, AttrOutput attr_output)
    : TextOutSayOb(attr_output), fd_(fd), buffer_(new char[kBufferBytes + kRenderSlack]) {}

void BufferedOutSayOb::PutLine(Text text) {
  if (used_ + kLineBytes > kBufferBytes) Flush();
  used_ += RenderLine(text, buffer_.get() + used_);
}

void BufferedOutSayOb::Write(const char* bytes, std::size_t count) {
  if (used_ + count > kBufferBytes) Flush();
  // A rendered line is a few kilobytes at most, far less than the buffer.
  std::memcpy(buffer_.get() + used_, bytes, count);
  used_ += count;
}

bool BufferedOutSayOb::Flush() {
  std::size_t done = 0;
  while (done < used_ && error_ == 0) {
    const ssize_t n = ::write(fd_, buffer_.get() + done, used_ - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno != EINTR) {
      error_ = errno;
    } else if (n == 0) {
      error_ = EIO;
    }
  }
  used_ = 0;  // after a failure the rest is dropped: nothing more can be written
  return error_ == 0;
}

}  // namespace orato::fmt
