// The demonstration's entry: each service starts on those started before it.
#include "orato/console/console_state.h"
#include "orato/console/screen_services.h"
#include "orato/demo/run_demo.h"
#include "orato/formatter/say_ob.h"
#include "orato/platform/exit_chain.h"
#include "orato/platform/machine.h"
#include "orato/platform/terminal/terminal_host.h"

int main() {
  // Arguments and the environment change nothing.
  if (!orato::platform::StartTerminalHost(orato::platform::Pc())) return 1;
  orato::StartScreenServices();
  orato::InitConsole();
  orato::StartFormatter();
  orato::RunDemo();
  orato::platform::Halt(0);
}
