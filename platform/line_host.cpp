/*
 * Turns finished screen rows into lines of text on a stdio stream. RowFinished has RowLine encode
 * the row into a stack buffer and then writes it; the bytes may wait in stdio until Shutdown
 * flushes them. A failed row write or a key wait ends the program through RuntimeError.
 */
#include "orato/platform/line_host.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include <string_view>

#include "orato/platform/cp437.h"
#include "orato/platform/exit_chain.h"
#include "orato/platform/local_clock.h"
#include "orato/platform/pc_attribute.h"

namespace orato::platform {
namespace {

bool BlankGlyph(std::uint8_t ch) {
  return ch == 0x00 || ch == 0x20 || ch == 0xFF;
}

}  // namespace

LineLook LookOf(int fd, const EnvironmentLookup& env) {
  return LineLook{isatty(fd) == 1 && !NoColourWanted(env), Utf8Locale(env)};
}

std::size_t RowLine(const PcScreen& screen, int row, LineLook look, char* out) noexcept {
  int last = kCols;
  // Columns count from 1, so a row of plain blanks leaves last at 0 and yields just the newline.
  while (last >= 1) {
    const Cell& c = screen.At(row, last);
    if (!BlankGlyph(c.ch) || (look.colour && Background(c.attr) != Background(kPlainAttr))) break;
    --last;
  }
  char* p = out;
  int pen = kPlainAttr;  // a line starts in the terminal's defaults
  for (int col = 1; col <= last; ++col) {
    const Cell& c = screen.At(row, col);
    if (look.colour && c.attr != pen) {
      p += WriteSgrFromReset(c.attr, p);
      pen = c.attr;
    }
    if (look.utf8) {
      const std::string_view glyph = Cp437Utf8(c.ch);
      p = std::copy(glyph.begin(), glyph.end(), p);
    } else {
      *p++ = Cp437Ascii(c.ch);
    }
  }
  if (pen != kPlainAttr) p = std::copy(kSgrReset, kSgrReset + kSgrResetBytes, p);
  *p++ = '\n';
  return static_cast<std::size_t>(p - out);
}

void LineHost::RowFinished(const PcScreen& screen, int row) {
  char line[kMaxRowLineBytes];
  const std::size_t n = RowLine(screen, row, look_, line);
  // The stream's error flag stays set, so a failure from an earlier write also ends the program
  // here.
  if (std::fwrite(line, 1, n, out_) != n || std::ferror(out_) != 0) {
    RuntimeError(kWriteFault, "EndLine");
  }
}

void LineHost::AwaitInput(const char* place) {
  RuntimeError(kNoKeyboard, place);
}

std::uint32_t LineHost::TimeOfDayMs() const {
  return LocalTimeOfDayMs();
}

bool LineHost::Shutdown() {
  return std::fflush(out_) == 0 && std::ferror(out_) == 0;
}

namespace {

// A program that returns from main never reaches Halt: its last lines may still sit in
// stdio's buffer, so their loss must not end in a status 0.
void CheckOutputAtExit() {
  // RuntimeError leaves through _Exit, so calling it from an atexit handler does not start exit
  // processing again.
  if (!StandardOutputHost().Shutdown()) RuntimeError(kWriteFault, "exit");
}

}  // namespace

LineHost& StandardOutputHost() {
  static LineHost& host = []() -> LineHost& {
    static LineHost h(stdout, LookOf(STDOUT_FILENO, ProcessEnvironment));
    // The static's initialiser runs once, so the check is registered once, on the first use of
    // this host.
    std::atexit(CheckOutputAtExit);
    return h;
  }();
  return host;
}

}  // namespace orato::platform
