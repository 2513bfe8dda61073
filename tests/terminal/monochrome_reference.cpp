/*
 * Captures the demonstration's screens by forking: the child runs the demo against a scripted host
 * and writes each screen into a pipe as raw bytes, and the parent cuts that stream back into
 * golden::Screen values.
 */
#include "tests/terminal/monochrome_reference.h"

#include <sys/wait.h>
#include <unistd.h>

#include <type_traits>

#include "orato/console/console_state.h"
#include "orato/console/screen_services.h"
#include "orato/demo/run_demo.h"
#include "orato/formatter/say_ob.h"
#include "orato/platform/machine.h"
#include "orato/platform/scripted_host.h"

namespace orato::testing {
namespace {

static_assert(std::is_trivially_copyable_v<golden::Screen>);

void Send(int fd, const platform::PcScreen& pc) {
  const golden::Screen s = golden::FromPc(pc);
  if (write(fd, &s, sizeof s) != static_cast<ssize_t>(sizeof s)) _exit(2);
}

[[noreturn]] void RunInChild(int fd) {
  platform::ScriptedHost host;
  // The screen goes out before the key is pressed, so each snapshot is what stood there while the
  // demo waited.
  host.OnWait([fd](platform::Machine& m, const char*) {
    Send(fd, m.screen);
    m.keyboard.Press({' ', 0x39});
    return true;
  });
  platform::SetHost(&host);
  platform::ResetMachine();
  platform::Pc().screen.SetAdapter(platform::Adapter::kMonochrome);
  platform::Pc().screen.SetCursorShape(platform::PcScreen::kMonoCursor);
  StartScreenServices();
  InitConsole();
  StartFormatter();
  RunDemo();
  Send(fd, platform::Pc().screen);
  _exit(0);
}

}  // namespace

std::vector<golden::Screen> MonochromeDemoScreens() {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    RunInChild(fds[1]);
  }
  // With its own write end open, the parent would never read end of file and the loop below would
  // not finish.
  close(fds[1]);
  std::vector<golden::Screen> screens;
  golden::Screen s;
  std::size_t have = 0;
  auto* bytes = reinterpret_cast<char*>(&s);
  ssize_t n;
  // A read may return part of a screen, so bytes collect in s until have reaches its full size.
  while ((n = read(fds[0], bytes + have, sizeof s - have)) > 0) {
    have += static_cast<std::size_t>(n);
    if (have == sizeof s) {
      screens.push_back(s);
      have = 0;
    }
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return screens;
}

}  // namespace orato::testing
