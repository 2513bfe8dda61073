// What planning a frame costs: each page change of the demonstration's golden screens,
// and a blink phase's frame, for a terminal with erases and REP and for one without.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "orato/platform/terminal/frame_renderer.h"
#include "tests/demo/golden_screen.h"

namespace orato::platform {
namespace {

std::vector<ScreenImage> Pages() {
  std::vector<ScreenImage> pages;
  for (int page = 1; page <= 9; ++page) {
    golden::GoldenFile file;
    std::string error;
    if (!golden::Load(std::string(ORATO_GOLDEN_DIR) + "/page-" + std::to_string(page) + ".txt",
                      file, error)) {
      continue;
    }
    // Each image gets its own cells and cursor from the golden file, so the pages outlive the file
    // object, which ends with its loop turn.
    ScreenImage image;
    image.cells = file.screen.cells;
    image.cursor_visible = file.screen.cursor_visible;
    image.cursor_row = file.screen.cursor_row;
    image.cursor_col = file.screen.cursor_col;
    pages.push_back(image);
  }
  return pages;
}

FrameOptions Options(bool abilities) {
  FrameOptions options;
  // With abilities false, paint keeps its defaults; that run stands for the terminal without
  // erases and REP.
  if (abilities) options.paint = {true, true, true};
  return options;
}

void BM_PageChange(benchmark::State& state) {
  const std::vector<ScreenImage> pages = Pages();
  // One renderer serves the whole run, so each timed frame is planned against the page rendered
  // before it, not against a blank start.
  FrameRenderer renderer(Options(state.range(0) != 0));
  std::size_t page = 0;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string frame = renderer.Render(pages[page], {25, 80});
    bytes += frame.size();
    benchmark::DoNotOptimize(frame.data());
    // The wrap makes the step from the last page back to the first one of the timed changes.
    page = (page + 1) % pages.size();
  }
  state.counters["bytes/frame"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PageChange)->Arg(0)->Arg(1);

void BM_BlinkPhase(benchmark::State& state) {
  const std::vector<ScreenImage> pages = Pages();
  const ScreenImage& blinking = pages[6];
  FrameRenderer renderer(Options(true));
  // Drawn once outside the loop, so that the timed frames hold only what a phase change alters.
  renderer.Render(blinking, {25, 80});
  bool hidden = false;
  for (auto _ : state) {
    // Flipped before every render: two timed frames in a row never share a phase.
    hidden = !hidden;
    benchmark::DoNotOptimize(
        renderer.Render(blinking, {25, 80}, hidden ? BlinkPhase::kHidden : BlinkPhase::kVisible));
  }
}
BENCHMARK(BM_BlinkPhase);

}  // namespace
}  // namespace orato::platform

BENCHMARK_MAIN();
