/*
 * Hands finished bytes to a stream or C file; only the file variant remembers a short write.
 */
#include "orato/formatter/stream_say_ob.h"

namespace orato {

void StreamSayOb::Write(const char* bytes, std::size_t count) {
  out_->write(bytes, static_cast<std::streamsize>(count));
}

void FileSayOb::Write(const char* bytes, std::size_t count) {
  if (std::fwrite(bytes, 1, count, out_) != count) write_failed_ = true;
}

}  // namespace orato
