#include "orato/demo/program.h"

#include "orato/console/console_state.h"
#include "orato/console/screen_services.h"
#include "orato/demo/run_demo.h"
#include "orato/formatter/say_ob.h"

namespace orato {

void StartAndRunDemo() {
  StartScreenServices();
  InitConsole();
  // Simon takes the attribute that InitConsole has just set.
  StartFormatter();
  RunDemo();
}

}  // namespace orato
