// orato-show-screen: shows golden screens, or the demonstration's own screens, in
// colour on the terminal for review.
//
//   orato-show-screen FILE...      each golden file
//   orato-show-screen --wait N     the in-memory PC at wait N (1 to 9) of a fresh run
//   orato-show-screen --end        the in-memory PC after the closing lines
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orato/platform/pc_attribute.h"
#include "orato/platform/sgr_sequence.h"
#include "tests/demo/demo_capture.h"
#include "tests/demo/golden_screen.h"

namespace {

using orato::golden::Screen;

// Starts with a reset, because blinking is only ever switched on here: without it, a blinking cell
// would leave the ones after it blinking.
std::string Sgr(std::uint8_t attr) {
  using namespace orato::platform;
  char sgr[24];
  SgrWriter w(sgr);
  w.Add(kSgrResetCode);
  w.Add(SgrForeground(Foreground(attr)));
  w.Add(SgrBackground(Background(attr)));
  if (Blinks(attr)) w.Add(kSgrBlink);
  return std::string(sgr, w.Finish());
}

void Show(const Screen& s, const std::string& title) {
  std::printf("%s\n", title.c_str());
  for (int r = 1; r <= orato::platform::kRows; ++r) {
    std::string line;
    // No attribute byte equals -1, so the first cell of a row always writes its colours. It has
    // to, since the row before ended with a reset. After that, a sequence is written only where
    // the attribute changes.
    int current = -1;
    for (int c = 1; c <= orato::platform::kCols; ++c) {
      const orato::platform::Cell& cell = s.At(r, c);
      if (cell.attr != current) {
        line += Sgr(cell.attr);
        current = cell.attr;
      }
      // The glyph is printed instead of the raw byte, so a value such as 0x01 shows as a face and
      // doesn't act as a control character.
      line += orato::golden::Glyph(cell.ch);
    }
    // Resets before the line end, so that the last cell's background doesn't run on past column
    // 80.
    std::printf("%s\x1b[0m\n", line.c_str());
  }
  std::printf("cursor: row %d, col %d, %s\n", s.cursor_row, s.cursor_col,
              s.cursor_visible ? "visible" : "hidden");
}

// Status 2 marks a wrong call, apart from the 1 for a file that didn't load.
int Usage() {
  std::fprintf(stderr,
               "usage: orato-show-screen FILE...\n"
               "       orato-show-screen --wait N   (N from 1 to 9)\n"
               "       orato-show-screen --end\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string first = argv[1];
  if (first == "--end" && argc == 2) {
    Show(orato::testing::CaptureDemo().end, "after the closing lines");
    return 0;
  }
  if (first == "--wait" && argc == 3) {
    // Text that isn't a number gives 0, which the range check turns into the usage message.
    const int n = std::atoi(argv[2]);
    if (n < 1 || n > 9) return Usage();
    Show(orato::testing::CaptureDemo().waits.at(static_cast<std::size_t>(n - 1)),
         "wait " + std::to_string(n));
    return 0;
  }
  // One file that fails to load sets the status to 1 for good, but the files after it are still
  // shown.
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    orato::golden::GoldenFile file;
    std::string error;
    if (!orato::golden::Load(argv[i], file, error)) {
      std::fprintf(stderr, "orato-show-screen: %s\n", error.c_str());
      status = 1;
      continue;
    }
    std::string title = argv[i];
    for (const auto& [key, value] : file.meta) title += "  " + key + ": " + value;
    Show(file.screen, title);
  }
  return status;
}
