#include "orato/platform/machine.h"

#include <cstdio>
#include <cstdlib>

namespace orato::platform {
namespace {
Machine the_machine;
}  // namespace

Machine& Pc() {
  return the_machine;
}

Host& TheHost() {
  if (the_machine.host == nullptr) {
    std::fputs("orato: no host installed\n", stderr);
    std::abort();
  }
  return *the_machine.host;
}

void SetHost(Host* host) {
  the_machine.host = host;
}

void ResetMachine() {
  Host* h = the_machine.host;
  the_machine = Machine{};
  the_machine.host = h;
}

}  // namespace orato::platform
