/*
 * Keeps one machine object and looks up its host afresh on each call.
 */
#include "orato/platform/machine.h"

#include "orato/platform/line_host.h"

namespace orato::platform {
namespace {
Machine the_machine;
}  // namespace

Machine& Pc() {
  return the_machine;
}

Host& TheHost() {
  if (the_machine.host == nullptr) return StandardOutputHost();
  return *the_machine.host;
}

void SetHost(Host* host) {
  the_machine.host = host;
}

void ResetMachine() {
  // Assigning a new Machine nulls host, so the pointer is carried across.
  Host* h = the_machine.host;
  the_machine = Machine{};
  the_machine.host = h;
}

}  // namespace orato::platform
