/*
 * Runs the demonstration in a forked child on a scripted host and passes its screens back as raw
 * bytes through a pipe. The parent cuts the stream into fixed-size screens and keeps them only if
 * the child exits with 0. GoldenScreens then holds that run against the golden files and picks,
 * page by page, which of the two to return.
 */
#include "tests/terminal/demo_reference.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <type_traits>

#include "orato/console/console_state.h"
#include "orato/console/screen_services.h"
#include "orato/demo/build_tools.h"
#include "orato/demo/run_demo.h"
#include "orato/formatter/say_ob.h"
#include "orato/platform/machine.h"
#include "orato/platform/scripted_host.h"
#include "tests/demo/tools_field.h"

namespace orato::testing {
namespace {

static_assert(std::is_trivially_copyable_v<golden::Screen>);

void Send(int fd, const platform::PcScreen& pc) {
  const golden::Screen s = golden::FromPc(pc);
  if (write(fd, &s, sizeof s) != static_cast<ssize_t>(sizeof s)) _exit(2);
}

[[noreturn]] void RunInChild(int fd, platform::Adapter adapter) {
  platform::ScriptedHost host;
  // Each wait yields one screen and is answered with a space, so the demonstration runs on
  // unattended; the Send after RunDemo adds the closing screen.
  host.OnWait([fd](platform::Machine& m, const char*) {
    Send(fd, m.screen);
    m.keyboard.Press({' ', 0x39});
    return true;
  });
  platform::SetHost(&host);
  platform::ResetMachine();
  if (adapter == platform::Adapter::kMonochrome) {
    platform::Pc().screen.SetAdapter(adapter);
    platform::Pc().screen.SetCursorShape(platform::PcScreen::kMonoCursor);
  }
  StartScreenServices();
  InitConsole();
  StartFormatter();
  RunDemo();
  Send(fd, platform::Pc().screen);
  // _exit skips the atexit handlers and stdio buffers that the fork copied from the test process.
  _exit(0);
}

}  // namespace

std::vector<golden::Screen> DemoScreens(platform::Adapter adapter) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    RunInChild(fds[1], adapter);
  }
  // While the parent held this end open, read would never report end of file.
  close(fds[1]);
  std::vector<golden::Screen> screens;
  golden::Screen s;
  std::size_t have = 0;
  auto* bytes = reinterpret_cast<char*>(&s);
  ssize_t n;
  // A read may stop inside a screen: `have` counts the bytes so far, and the next read fills the
  // rest.
  while ((n = read(fds[0], bytes + have, sizeof s - have)) > 0) {
    have += static_cast<std::size_t>(n);
    if (have == sizeof s) {
      screens.push_back(s);
      have = 0;
    }
  }
  close(fds[0]);
  int status = 0;
  // Reaped only after the pipe is drained, since a child blocked on a full pipe would never exit.
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return screens;
}

std::vector<golden::Screen> GoldenScreens(const std::string& dir) {
  constexpr int kWaits = 9;
  const std::vector<golden::Screen> built = DemoScreens(platform::Adapter::kColour);
  if (built.size() != kWaits + 1)
    ADD_FAILURE() << "the in-memory run gave " << built.size() << " screens";
  std::vector<golden::Screen> out;
  for (int i = 1; i <= kWaits + 1; ++i) {
    const std::string path =
        dir + "/" + (i <= kWaits ? "page-" + std::to_string(i) : "end") + ".txt";
    golden::GoldenFile file;
    std::string error;
    if (!golden::Load(path, file, error)) ADD_FAILURE() << error;
    const bool names_tools = !golden::RecordedTools(file).compiler.empty();
    if (names_tools && built.size() == kWaits + 1) {
      // Page 1 is built[0] and "end", at i = 10, is built[9].
      const golden::Screen& mine = built[static_cast<std::size_t>(i - 1)];
      const std::string differences =
          golden::DifferencesBesideTools(file, mine, {BuiltWithCompiler(), BuiltWithBuildTool()});
      if (differences.empty()) {
        out.push_back(mine);
        continue;
      }
      ADD_FAILURE() << path << " and this build's screen differ beside the tools:\n" << differences;
    }
    // Also reached after a reported failure, so the result keeps ten entries in page order.
    out.push_back(file.screen);
  }
  return out;
}

}  // namespace orato::testing
