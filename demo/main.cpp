// The demonstration's entry: each service starts on those started before it.
#include "console/console_state.h"
#include "console/screen_services.h"
#include "demo/run_demo.h"
#include "formatter/say_ob.h"
#include "platform/exit_chain.h"
#include "platform/terminal/terminal_host.h"

int main() {
  // Arguments and the environment change nothing.
  if (!orato::platform::StartTerminalHost()) return 1;
  orato::StartScreenServices();
  orato::InitConsole();
  orato::StartFormatter();
  orato::RunDemo();
  orato::platform::Halt(0);
}
