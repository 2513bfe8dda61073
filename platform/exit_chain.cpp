#include "orato/platform/exit_chain.h"

#include <cstdio>
#include <cstdlib>

#include "orato/platform/machine.h"

namespace orato::platform {
namespace {
ExitProc head = nullptr;
bool halting = false;

[[noreturn]] void Finish(int code, const char* error_place) {
  // A fault inside the closing steps must not run them twice.
  if (!halting) {
    halting = true;
    RunExitChain();
    // A failed last frame is an error only for an end that had none: a signal's
    // status, or a terminal that is gone, stays what it was.
    if (!TheHost().Shutdown() && code == 0 && error_place == nullptr) {
      code = kWriteFault;
      error_place = "exit";
    }
  }
  if (error_place != nullptr) {
    std::fprintf(stderr, "Runtime error %d at %s.\n", code, error_place);
  }
  std::fflush(stdout);
  std::fflush(stderr);
  std::_Exit(code);
}
}  // namespace

ExitProc ExitChainHead() {
  return head;
}
void SetExitChainHead(ExitProc proc) {
  head = proc;
}

void RunExitChain() {
  while (head != nullptr) {
    ExitProc p = head;
    head = nullptr;
    p();
  }
}

void Halt(int code) {
  Finish(code, nullptr);
}

void RuntimeError(int code, const char* place) {
  Finish(code, place);
}

}  // namespace orato::platform
