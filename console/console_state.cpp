/*
 * Records the clock, cursor and Ctrl-Break flag at start-up, gives back the flag, cursor shape and
 * attribute through the exit chain, and holds prompts until a key comes. StartScreenServices has
 * to run before InitConsole, which reads the DisplayKind it sets and would lose AttrMapping and
 * BreakCheck to its resets.
 */
#include "orato/console/console_state.h"

#include "orato/console/screen_services.h"
#include "orato/platform/machine.h"

namespace orato {

std::uint32_t StartTime = 0;
ScreenPos StartPos = {0, 0};
std::uint16_t StartCursor = 0;
std::uint8_t StartBreak = 0;
platform::ExitProc PriorExitHandler = nullptr;

void SetScreenPos(std::uint8_t row, std::uint8_t col, ScreenPos& pos) {
  pos.Row = row;
  pos.Col = col;
}

void InitConsole() {
  StartTime = TimeOfDayMs();
  StartBreak = GetBreakFlag() ? 1 : 0;
  SetBreakFlag(false);
  BreakCheck = false;
  const int row = CursorRow();
  SetScreenPos(static_cast<std::uint8_t>(row - 1), static_cast<std::uint8_t>(CursorCol()),
               StartPos);
  StartCursor = GetCursorShape();
  // Set before the next line, because AdaptAttr returns its argument unchanged while AttrMapping
  // is false.
  AttrMapping = DisplayKind == 0;
  CurrentAttr = AdaptAttr(kStartAttr);
  PriorExitHandler = platform::ExitChainHead();
  platform::SetExitChainHead(RestoreConsole);
}

void RestoreConsole() {
  RestoreAttr();
  // The start line is the high byte: 0x0607 goes back as 6 and 7.
  SetCursorShape(static_cast<std::uint8_t>(StartCursor >> 8),
                 static_cast<std::uint8_t>(StartCursor & 0xFF));
  SetBreakFlag(StartBreak != 0);
  platform::SetExitChainHead(PriorExitHandler);
}

void WaitForKey() {
  platform::PcKeyboard& kb = platform::Pc().keyboard;
  const std::uint8_t start_state = kb.ShiftState();
  // Nothing changes the keyboard between input events, so sleeping until the next one
  // sees exactly what polling would.
  while (!KeyWaiting() && kb.ShiftState() == start_state) {
    platform::TheHost().AwaitInput("WaitForKey");
  }
  while (KeyWaiting()) ReadKeyCode();
  // Low four bits as they are now, high four from the start: 0x40 then 0x21 gives 0x41.
  kb.SetShiftState(static_cast<std::uint8_t>((kb.ShiftState() & 0x0F) | (start_state & 0xF0)));
}

void CenterPrompt(const Text& text) {
  EndLine();
  // Prompts of 80 characters or more start at the first column instead of off the row.
  int col = 40 - text.Length() / 2;
  // The 26 characters of PressAnyKey's prompt start at 40 - 13 = 27.
  if (col < 1) col = 1;
  WriteAtAdapted(text, CursorRow(), col, kPromptAttr);
  WaitForKey();
}

void PressAnyKey() {
  CenterPrompt("Press any key to continue.");
}

}  // namespace orato
