#include "orato-fmt/format_inputs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "orato-fmt/buffered_out_say_ob.h"
#include "orato-fmt/piece_sink.h"
#include "orato-fmt/reflow.h"
#include "orato/formatter/ansi_colour.h"

namespace orato::fmt {

namespace {

// Small enough that a read lands in the cache the reflow then reads it from.
constexpr std::size_t kReadBytes = 1 << 16;

// Opens a named input, or gives the error that names it.
int OpenInput(const std::string& name, std::string* error) {
  if (name == "-") return STDIN_FILENO;
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  struct stat st;
  if (fd < 0 || ::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    const int e = fd < 0 ? errno : (S_ISDIR(st.st_mode) ? EISDIR : errno);
    if (fd >= 0) ::close(fd);
    *error = "cannot read '" + name + "': " + std::strerror(e);
    return -1;
  }
  return fd;
}

}  // namespace

int FormatInputs(const Options& options, bool colour, int out, std::FILE* err) {
  std::vector<std::string> names = options.files;
  if (names.empty()) names.emplace_back("-");

  // Every input is tried first, so that a wrong name costs no half-done output.
  for (const std::string& name : names) {
    std::string error;
    const int fd = OpenInput(name, &error);
    if (fd < 0) {
      std::fprintf(err, "orato-fmt: %s\n", error.c_str());
      return 2;
    }
    if (fd != STDIN_FILENO) ::close(fd);
  }

  auto formatter = std::make_unique<FeedableSayOb<BufferedOutSayOb>>(
      out, colour ? AttrOutput::kAnsi : AttrOutput::kPlain);
  formatter->SetParams(static_cast<std::uint8_t>(options.indent + 1),
                       static_cast<std::uint8_t>(options.width), kPlainAttr, options.justify);
  Reflow reflow(*formatter, options.width, options.paragraph_indent);
  std::unique_ptr<std::uint8_t[]> buffer(new std::uint8_t[kReadBytes]);

  // What was formatted goes out also when a later input fails; a failed write wins.
  int code = 0;
  for (const std::string& name : names) {
    std::string error;
    const int fd = OpenInput(name, &error);
    if (fd < 0) {
      std::fprintf(err, "orato-fmt: %s\n", error.c_str());
      code = 2;
      break;
    }
    for (;;) {
      const ssize_t n = ::read(fd, buffer.get(), kReadBytes);
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        std::fprintf(err, "orato-fmt: cannot read '%s': %s\n", name.c_str(), std::strerror(errno));
        code = 2;
        break;
      }
      reflow.Take(buffer.get(), static_cast<std::size_t>(n));
      if (formatter->WriteFailed()) break;
    }
    if (fd != STDIN_FILENO) ::close(fd);
    reflow.EndInput();
    if (code != 0 || formatter->WriteFailed()) break;
  }

  if (!formatter->Flush()) {
    std::fprintf(err, "orato-fmt: cannot write the output: %s\n",
                 std::strerror(formatter->Error()));
    return 1;
  }
  return code;
}

}  // namespace orato::fmt
