// Shows the attribute chart on the terminal until a key, then ends; with the argument
// "crash", it faults instead of ending, as a program with a bug would.
#include <string_view>

#include "orato/console/console_state.h"
#include "orato/console/screen_services.h"
#include "orato/platform/exit_chain.h"
#include "orato/platform/machine.h"
#include "orato/platform/terminal/terminal_host.h"
#include "tests/terminal/attribute_chart.h"

int main(int argc, char** argv) {
  if (!orato::platform::StartTerminalHost(orato::platform::Pc())) return 1;
  orato::StartScreenServices();
  orato::InitConsole();
  orato::platform::PcScreen& screen = orato::platform::Pc().screen;
  const orato::golden::Screen chart = orato::testing::AttributeChart();
  for (int r = 1; r <= orato::platform::kRows; ++r) {
    for (int c = 1; c <= orato::platform::kCols; ++c) screen.At(r, c) = chart.At(r, c);
  }
  orato::HideCursor();
  orato::MoveCursor(chart.cursor_col, chart.cursor_row);
  orato::WaitForKey();
  // An illegal instruction: a fault no sanitizer turns into a report of its own.
  if (argc > 1 && std::string_view(argv[1]) == "crash") __builtin_trap();
  orato::platform::Halt(0);
}
