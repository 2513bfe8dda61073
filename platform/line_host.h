// A host for a program that only writes: one that uses the formatter's own screen output
// without starting the terminal host. Each row of the screen goes out as one line when
// output at the cursor leaves it, so the program's lines read as it writes them, in a
// pipe, a file or a terminal alike. It is the host of a program that installs none.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "orato/platform/environment.h"
#include "orato/platform/host.h"
#include "orato/platform/pc_screen.h"
#include "orato/platform/sgr_sequence.h"

namespace orato::platform {

struct LineLook {
  bool colour = false;  // attributes as SGR colours
  bool utf8 = true;     // glyphs in UTF-8, else their ASCII look-alikes
  friend bool operator==(const LineLook&, const LineLook&) = default;
};

// Colour when the file is a terminal and NO_COLOR is unset or empty; UTF-8 as the locale
// says.
LineLook LookOf(int fd, const EnvironmentLookup& env);

// The most bytes RowLine writes: every cell a three-byte glyph after its own sequence.
inline constexpr std::size_t kMaxRowLineBytes = kCols * (kMaxSgrBytes + 3) + kSgrResetBytes + 1;

// One row as a line at `out`, ending in '\n'; returns its length. The trailing blanks
// go, but for those whose background shows in colour. With colour, each run starts with
// its sequence from the terminal's defaults (LightGray on Black is those defaults) and a
// line that leaves them ends with a reset. Pure, so that lines can be checked as bytes.
std::size_t RowLine(const PcScreen& screen, int row, LineLook look, char* out) noexcept;

class LineHost : public Host {
 public:
  LineHost(std::FILE* out, LineLook look) : out_(out), look_(look) {}

  // Writes the row; a failed write ends the program with run-time error 101.
  void RowFinished(const PcScreen& screen, int row) override;
  // A program that only writes has no keyboard: a key wait ends it with a run-time
  // error, as a script that runs dry does. Waiting for keys takes the terminal host.
  void AwaitInput(const char* place) override;
  bool BreakFlag() const override { return break_flag_; }
  void SetBreakFlag(bool on) override { break_flag_ = on; }
  std::uint32_t TimeOfDayMs() const override;
  // Flushes the output: false when it could not be written.
  bool Shutdown() override;

  // The run-time error number of a key wait.
  static constexpr int kNoKeyboard = 199;

 private:
  std::FILE* out_;
  LineLook look_;
  bool break_flag_ = true;
};

// The host of a program that installs none: standard output, looked at once. Output
// that cannot be written by the program's normal end makes it run-time error 101.
LineHost& StandardOutputHost();

}  // namespace orato::platform
