#include "orato/demo/run_demo.h"

#include "orato/console/console_state.h"
#include "orato/console/screen_services.h"
#include "orato/demo/pages.h"

namespace orato {

void RunDemo() {
  ClearWindow();
  HideCursor();
  // A plain value: the opening and closing lines are yellow whatever the display.
  CurrentAttr = 0x0e;
  WriteText("Orato demonstration begins here:");
  EndLine();
  EndLine();

  ShowPage1();
  ShowPage2();
  ShowPage3();
  ShowPage4();
  ShowPage5();
  ShowPage6();
  ShowPage7();
  ShowPage8();
  ShowPage9();

  CenterPrompt("Press any key to exit demo.");

  EndLine();
  EndLine();
  WriteText("This ends the demonstration.");
  EndLine();
  WriteText("The normal text attribute has not been disturbed.");
  EndLine();
}

}  // namespace orato
