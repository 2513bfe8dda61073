// The screen and keyboard services: direct writes into the screen cells, the cursor,
// text output at the cursor, keys, attribute adaptation for a monochrome display,
// DOS Ctrl-Break checking and the clock. Rows and columns count from 1.
#pragma once

#include <cstdint>

#include "orato/textbuf/text.h"

namespace orato {

// Attribute of WriteText, EndLine and ClearWindow.
extern std::uint8_t CurrentAttr;
// The attribute found under the cursor at start-up, blink bit cleared.
extern std::uint8_t StartupAttr;
// 0 for a monochrome adapter.
extern std::uint8_t DisplayKind;
// Obeyed by AdaptAttr.
extern bool AttrMapping;
// When true, Ctrl-Break ends the program at the next key read or text output.
extern bool BreakCheck;

// Takes the attribute under the cursor, detects the display and routes text output
// through the screen.
void StartScreenServices();

void WriteAt(const Text& text, int row, int col, std::uint8_t attr);
void WriteAtAdapted(const Text& text, int row, int col, std::uint8_t attr);

int CursorRow();
int CursorCol();
// A position off the screen, 0 included, leaves the cursor where it is.
void MoveCursor(int col, int row);

void ClearWindow();
void WriteText(const Text& text);
void EndLine();

void HideCursor();
std::uint16_t GetCursorShape();
void SetCursorShape(std::uint8_t start_line, std::uint8_t end_line);

bool KeyWaiting();
std::uint8_t ReadKeyCode();

std::uint8_t AdaptAttr(std::uint8_t attr);
void RestoreAttr();

bool GetBreakFlag();
void SetBreakFlag(bool on);

std::uint32_t TimeOfDayMs();

// Byte-for-byte capital forms, code page 437 letters included.
std::uint8_t UpperCaseChar(std::uint8_t c);
Text UpperCaseText(Text text);

}  // namespace orato
