/*
 * Runs the demonstration once on a scripted PC and records it through two hooks: the host's wait
 * callback takes a screen and presses a key, and NotePiece files each piece under its page. Both
 * write to the run that capture points to, so it must be set before either can fire.
 */
#include "tests/demo/demo_capture.h"

#include "orato/demo/building_blocks.h"
#include "orato/demo/program.h"
#include "orato/platform/exit_chain.h"
#include "orato/platform/machine.h"
#include "orato/platform/scripted_host.h"

namespace orato::testing {
namespace {

DemoCapture* capture = nullptr;
// Starts true so that page 1 adds no entry and index 0 is page 2.
bool page_started = true;

void NotePiece(const SayOb& receiver, const Text& piece) {
  // No waits yet means page 1, and eight waits mean page 9.
  const int page = static_cast<int>(capture->waits.size()) + 1;
  if (!page_started) {
    capture->page_starts.push_back(golden::FromPc(platform::Pc().screen));
    page_started = true;
  }
  capture->pieces.push_back({page, &receiver, piece});
}

DemoCapture Run() {
  DemoCapture result;
  capture = &result;
  static platform::ScriptedHost host;
  host.OnWait([](platform::Machine& m, const char*) {
    // A key wait sleeps once per batch of input, so each wait sees this once.
    capture->waits.push_back(golden::FromPc(m.screen));
    page_started = false;
    m.keyboard.Press({' ', 0x39});
    return true;
  });
  platform::Host* const prior_host = platform::Pc().host;
  platform::SetHost(&host);
  platform::ResetMachine();
  platform::SetExitChainHead(nullptr);
  WatchPieces(NotePiece);

  // What the entry runs, start-up order included.
  StartAndRunDemo();
  // Taken before the exit chain runs, so nothing its handlers change shows in it.
  result.end = golden::FromPc(platform::Pc().screen);

  WatchPieces(nullptr);
  platform::RunExitChain();
  platform::SetHost(prior_host);
  capture = nullptr;
  return result;
}

}  // namespace

const DemoCapture& CaptureDemo() {
  static const DemoCapture the_run = Run();
  return the_run;
}

}  // namespace orato::testing
