// Runs the tests with a scripted host installed, as a test that installs none expects:
// without one, the standard output host would print every finished screen row.
#include <gtest/gtest.h>

#include "orato/platform/machine.h"
#include "orato/platform/scripted_host.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  static orato::platform::ScriptedHost quiet;
  orato::platform::SetHost(&quiet);
  return RUN_ALL_TESTS();
}
