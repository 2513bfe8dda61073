/*
 * Carries out text output, cursor moves and key reads on the single machine behind platform::Pc(),
 * and turns to the host for waits, finished rows, the break flag and the clock. WriteText colours
 * cells with CurrentAttr and moves the cursor, while WriteAt takes its own attribute and leaves
 * the cursor alone. ReadKeyCode and KeyWaiting share pending_scan, which carries an extended key
 * from one read to the next.
 */
#include "orato/console/screen_services.h"

#include "orato/platform/exit_chain.h"
#include "orato/platform/machine.h"
#include "orato/platform/pc_attribute.h"
#include "orato/textbuf/case_folding.h"

namespace orato {

std::uint8_t CurrentAttr = 0x07;
std::uint8_t StartupAttr = 0x07;
std::uint8_t DisplayKind = 1;
bool AttrMapping = false;
bool BreakCheck = true;

namespace {

using platform::kCols;
using platform::kRows;

// The second code of an extended key, handed out by the next ReadKeyCode.
int pending_scan = -1;

// The exit code of a program ended by Ctrl-Break while BreakCheck is on.
constexpr int kBreakExitCode = 255;

platform::PcScreen& Screen() {
  return platform::Pc().screen;
}

// The host hears of the finished row before the cursor leaves it or a scroll moves it. The column
// is kept, and on the last row the cursor stays while the screen scrolls.
void LineDown(platform::PcScreen& s) {
  platform::TheHost().RowFinished(s, s.CursorRow());
  if (s.CursorRow() < kRows) {
    s.SetCursor(s.CursorRow() + 1, s.CursorCol());
  } else {
    s.ScrollUp(CurrentAttr);
  }
}

}  // namespace

void StartScreenServices() {
  platform::PcScreen& s = Screen();
  DisplayKind = s.adapter() == platform::Adapter::kMonochrome ? 0 : 1;
  StartupAttr = platform::WithoutBlink(s.At(s.CursorRow(), s.CursorCol()).attr);
  CurrentAttr = StartupAttr;
  AttrMapping = false;
  BreakCheck = true;
  // Drops the second half of an extended key left from before.
  pending_scan = -1;
}

void WriteAt(const Text& text, int row, int col, std::uint8_t attr) {
  platform::PcScreen& s = Screen();
  // Cells are numbered from 0 across the whole screen, so long text runs on into the next row:
  // with 80 columns, the third character written from row 1, column 79 is cell 80, row 2, column
  // 1.
  int cell = (row - 1) * kCols + (col - 1);
  for (int i = 1; i <= text.Length(); ++i, ++cell) {
    // Skipped rather than ended, since later characters may still reach the screen: row 1, column
    // 0 loses just the first one.
    if (cell < 0) continue;
    if (cell >= kRows * kCols) break;
    platform::Cell& c = s.At(cell / kCols + 1, cell % kCols + 1);
    c.ch = text.At(i);
    c.attr = attr;
  }
}

void WriteAtAdapted(const Text& text, int row, int col, std::uint8_t attr) {
  WriteAt(text, row, col, AdaptAttr(attr));
}

int CursorRow() {
  return Screen().CursorRow();
}
int CursorCol() {
  return Screen().CursorCol();
}

void MoveCursor(int col, int row) {
  if (col < 1 || col > kCols || row < 1 || row > kRows) return;
  Screen().SetCursor(row, col);
}

void ClearWindow() {
  Screen().Fill(' ', CurrentAttr);
  Screen().SetCursor(1, 1);
}

void WriteText(const Text& text) {
  platform::PcScreen& s = Screen();
  for (int i = 1; i <= text.Length(); ++i) {
    const std::uint8_t ch = text.At(i);
    switch (ch) {
      case '\r':
        s.SetCursor(s.CursorRow(), 1);
        break;
      case '\n':
        LineDown(s);
        break;
      case '\b':
        // Moves without erasing, and stops at column 1 instead of going up a row.
        if (s.CursorCol() > 1) s.SetCursor(s.CursorRow(), s.CursorCol() - 1);
        break;
      case '\a':
        s.Beep();
        break;
      default:
        s.At(s.CursorRow(), s.CursorCol()) = platform::Cell{ch, CurrentAttr};
        if (s.CursorCol() < kCols) {
          s.SetCursor(s.CursorRow(), s.CursorCol() + 1);
        } else {
          // The wrap comes at once, not with the next character. A full row followed by EndLine
          // therefore leaves an empty row, and writing the bottom right cell scrolls the screen.
          s.SetCursor(s.CursorRow(), 1);
          LineDown(s);
        }
    }
  }
}

void EndLine() {
  // Both are needed, as a line feed alone keeps the column.
  WriteText("\r\n");
}

void HideCursor() {
  // Bit 5 of the start line switches the cursor off on PC display hardware.
  SetCursorShape(0x20, 0x00);
}

std::uint16_t GetCursorShape() {
  return Screen().CursorShape();
}

void SetCursorShape(std::uint8_t start_line, std::uint8_t end_line) {
  Screen().SetCursorShape(static_cast<std::uint16_t>(start_line << 8 | end_line));
}

bool KeyWaiting() {
  // A held second code counts as a key, so WaitForKey's emptying loop takes both halves of an
  // extended key.
  return pending_scan >= 0 || platform::Pc().keyboard.Waiting();
}

std::uint8_t ReadKeyCode() {
  if (pending_scan >= 0) {
    auto scan = static_cast<std::uint8_t>(pending_scan);
    pending_scan = -1;
    return scan;
  }
  platform::PcKeyboard& kb = platform::Pc().keyboard;
  while (!kb.Waiting()) platform::TheHost().AwaitInput("ReadKeyCode");
  const platform::KeyCode key = kb.Pop();
  if (key.ch == 0 && key.scan == 0) {  // the Ctrl-Break entry
    // With BreakCheck off, as InitConsole leaves it, the caller gets 3, the code of Ctrl-C.
    if (BreakCheck) platform::Halt(kBreakExitCode);
    return 3;
  }
  // F1, with character 0 and scan code 59, reads as 0 now and 59 on the next call.
  if (key.ch == 0) pending_scan = key.scan;
  return key.ch;
}

std::uint8_t AdaptAttr(std::uint8_t attr) {
  if (!AttrMapping) return attr;
  const std::uint8_t mode = Screen().VideoMode();
  if (mode != 0 && mode != 2 && mode != 7) return attr;
  using platform::PcColour;
  // 0 and 1 stay, 2 to 13 become 7, and 14 and 15 become 15: yellow 14 turns bright white, light
  // red 12 light grey.
  auto nibble = [](int n) { return n <= 1 ? n : (n <= 13 ? 7 : 15); };
  const int fg = nibble(platform::Foreground(attr));
  const int upper = nibble(platform::UpperNibble(attr));
  if (mode != 7) return platform::AttrOfNibbles(upper, fg);
  const int bg = platform::BaseColour(upper);
  if (fg == 0 && bg == 0) return platform::MakeAttr(PcColour::kBlack);
  if (fg == 0 || bg == platform::ColourNumber(PcColour::kLightGray)) {
    return platform::MakeAttr(PcColour::kBlack, PcColour::kLightGray);
  }
  // Here the background is 0 or 1 and is drawn black, so 0x1E comes out as bright white on black.
  return platform::MakeAttr(fg, 0);
}

void RestoreAttr() {
  CurrentAttr = StartupAttr;
}

// Kept by the host and separate from BreakCheck, which decides what ReadKeyCode does with a
// Ctrl-Break entry.
bool GetBreakFlag() {
  return platform::TheHost().BreakFlag();
}
void SetBreakFlag(bool on) {
  platform::TheHost().SetBreakFlag(on);
}

std::uint32_t TimeOfDayMs() {
  return platform::TheHost().TimeOfDayMs();
}

std::uint8_t UpperCaseChar(std::uint8_t c) {
  return FoldToUpper(c);
}

Text UpperCaseText(Text text) {
  return FoldToUpper(text);
}

}  // namespace orato
