/*
 * Asks the system about a descriptor first and turns to the environment after that, keeping no
 * state between calls.
 */
#include "orato/flow/terminal.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "orato/platform/environment.h"

namespace orato {

std::size_t TerminalColumns(int fd) noexcept {
  winsize size{};
  // A terminal can report zero columns, which counts as no answer.
  if (ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  if (const char* columns = std::getenv("COLUMNS")) {
    std::size_t value = 0;
    const char* const end = columns + std::strlen(columns);
    const auto [ptr, error] = std::from_chars(columns, end, value);
    // The whole string must parse: "120" gives 120, but "120x", "0" or an overflow falls through
    // to 80.
    if (error == std::errc() && ptr == end && value > 0) return value;
  }
  return 80;
}

bool ColourWanted(int fd) noexcept {
  return isatty(fd) == 1 && !platform::NoColourWanted(platform::ProcessEnvironment);
}

}  // namespace orato
