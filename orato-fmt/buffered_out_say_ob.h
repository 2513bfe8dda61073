// A formatter whose lines collect in a large buffer that goes to a file descriptor with
// write(2) when it is full and at Flush. For orato-fmt, where a library call for every
// line costs as much as rendering it.
#pragma once

#include <cstddef>
#include <memory>

#include "orato/formatter/text_out_say_ob.h"

namespace orato::fmt {

class BufferedOutSayOb : public TextOutSayOb {
 public:
  BufferedOutSayOb(int fd, AttrOutput attr_output);

  // Writes what the buffer holds. False once any write has failed; the error is then in
  // Error().
  bool Flush();
  bool WriteFailed() const noexcept { return error_ != 0; }
  int Error() const noexcept { return error_; }

 protected:
  // Renders the line straight into the buffer.
  void PutLine(Text text) override;
  void Write(const char* bytes, std::size_t count) override;

 private:
  // A pipe's usual capacity: each write fits into an empty pipe at once.
  static constexpr std::size_t kBufferBytes = 1 << 16;

  int fd_;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  int error_ = 0;
};

}  // namespace orato::fmt
