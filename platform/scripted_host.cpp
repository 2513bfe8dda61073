/*
 * Counts a wait before its handler runs; a missing handler ends like one returning false.
 */
#include "orato/platform/scripted_host.h"

#include "orato/platform/exit_chain.h"

namespace orato::platform {

void ScriptedHost::AwaitInput(const char* place) {
  ++waits_;
  if (!handler_ || !handler_(Pc(), place)) RuntimeError(kNoInput, place);
}

}  // namespace orato::platform
