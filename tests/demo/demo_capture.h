// Runs the whole demonstration on a fresh in-memory PC, answering each key wait, and
// keeps the screen as it stood at every wait, at every page start and at the end.
#pragma once

#include <vector>

#include "orato/formatter/say_ob.h"
#include "orato/textbuf/text.h"
#include "tests/demo/golden_screen.h"

namespace orato::testing {

struct ScriptPiece {
  int page;  // 1 to 9
  const SayOb* receiver;
  Text bytes;
};

struct DemoCapture {
  // Nine: the eight page ends, then the final prompt.
  std::vector<golden::Screen> waits;
  // For pages 2 to 9, the screen just before the page's first piece; index 0 is page 2.
  std::vector<golden::Screen> page_starts;
  golden::Screen end;
  std::vector<ScriptPiece> pieces;
};

// The demonstration's instances and the library's justification direction keep their
// state, so it runs once per process; every caller gets that one run.
const DemoCapture& CaptureDemo();

}  // namespace orato::testing
