// The demonstration's entry. Arguments and the environment change nothing.
#include "orato/demo/program.h"
#include "orato/platform/exit_chain.h"
#include "orato/platform/machine.h"
#include "orato/platform/terminal/terminal_host.h"

int main() {
  if (!orato::platform::StartTerminalHost(orato::platform::Pc())) return 1;
  orato::StartAndRunDemo();
  orato::platform::Halt(0);
}
