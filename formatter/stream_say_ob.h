// Formatters that write their lines to a C++ output stream or to a C file.
#pragma once

#include <cstdio>
#include <ostream>

#include "orato/formatter/text_out_say_ob.h"

namespace orato {

// Lines go to the stream, which must outlive the formatter; its state shows write errors.
class StreamSayOb : public TextOutSayOb {
 public:
  explicit StreamSayOb(std::ostream& out, AttrOutput attr_output = AttrOutput::kPlain) noexcept
      : TextOutSayOb(attr_output), out_(&out) {}

 protected:
  void Write(const char* bytes, std::size_t count) override;

 private:
  std::ostream* out_;
};

// Lines go to the file, one fwrite each; the file stays open and unflushed.
class FileSayOb : public TextOutSayOb {
 public:
  explicit FileSayOb(std::FILE* out, AttrOutput attr_output = AttrOutput::kPlain) noexcept
      : TextOutSayOb(attr_output), out_(out) {}

  // True once a write has come up short; ferror on the file tells the same.
  bool WriteFailed() const noexcept { return write_failed_; }

 protected:
  void Write(const char* bytes, std::size_t count) override;

 private:
  std::FILE* out_;
  bool write_failed_ = false;
};

}  // namespace orato
