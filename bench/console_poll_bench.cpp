// What a key wait on the Linux console costs per look at the console's shift state:
// the frame check that every wake-up makes, the delivery with a console whose state has
// not changed, and the system calls (a poll and the two ioctls, here on a
// pseudo-terminal, where they fail through the same entry). At kConsolePollMs a second
// holds 1000 / kConsolePollMs of them.
#include <benchmark/benchmark.h>
#include <linux/kd.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include "orato/platform/pc_screen.h"
#include "orato/platform/terminal/frame_renderer.h"
#include "orato/platform/terminal/keyboard_input.h"

namespace orato::platform {
namespace {

class StillConsole final : public ConsoleKeyboard {
 public:
  std::optional<std::uint8_t> ShiftKeys() override { return 0; }
  std::optional<std::uint8_t> LockFlags() override { return 0x02; }
  bool SetLockFlags(std::uint8_t) override { return true; }
};

void BM_ConsoleWaitTick(benchmark::State& state) {
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    state.SkipWithError("no pseudo-terminal");
    return;
  }
  PcScreen screen;
  FrameRenderer renderer;
  const TerminalSize size;
  benchmark::DoNotOptimize(renderer.Render(ScreenImage::Of(screen), size));
  PcKeyboard keyboard;
  KeyboardInput input;
  input.Start(std::make_unique<StillConsole>(), keyboard);
  for (auto _ : state) {
    benchmark::DoNotOptimize(renderer.Render(ScreenImage::Of(screen), size));
    benchmark::DoNotOptimize(input.Deliver(keyboard));
    pollfd p{slave, POLLIN, 0};
    benchmark::DoNotOptimize(poll(&p, 1, 0));
    char arg = 6;
    benchmark::DoNotOptimize(ioctl(slave, TIOCLINUX, &arg));
    char flags = 0;
    benchmark::DoNotOptimize(ioctl(slave, KDGKBLED, &flags));
  }
  close(master);
  close(slave);
}
BENCHMARK(BM_ConsoleWaitTick);

}  // namespace
}  // namespace orato::platform

BENCHMARK_MAIN();
