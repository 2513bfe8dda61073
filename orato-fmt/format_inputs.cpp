#include "orato/orato-fmt/format_inputs.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace orato::fmt {

namespace {

// Small enough that a read stays in the cache the front-end then reads it from.
constexpr std::size_t kReadBytes = std::size_t{1} << 16;

void SayCannotRead(std::FILE* err, const std::string& name, int error) {
  std::fprintf(err, "orato-fmt: cannot read '%s': %s\n", name.c_str(), std::strerror(error));
}

}  // namespace

int FormatInputs(std::vector<std::string> names, ParagraphSplitter& splitter,
                 const OutputBuffer& out, std::FILE* err) {
  if (names.empty()) names.emplace_back("-");
  std::unique_ptr<char[]> buffer(new char[kReadBytes]);
  int code = 0;
  for (const std::string& name : names) {
    // Opened once, read to its end: a FIFO, a pipe or a terminal gives its data once.
    const bool standard_input = name == "-";
    const int fd = standard_input ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
      SayCannotRead(err, name, errno);
      code = 1;
      continue;
    }
    for (;;) {
      const ssize_t n = ::read(fd, buffer.get(), kReadBytes);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        SayCannotRead(err, standard_input ? std::string("standard input") : name, errno);
        code = 1;
        break;
      }
      splitter.Take(std::string_view(buffer.get(), static_cast<std::size_t>(n)));
      if (out.Failed()) break;
    }
    if (!standard_input) ::close(fd);
    splitter.EndInput();
    if (out.Failed()) break;
  }
  return code;
}

}  // namespace orato::fmt
