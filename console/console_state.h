// The console state that the program changes and gives back at exit, the key wait
// and the centred prompts.
#pragma once

#include <cstdint>

#include "orato/platform/exit_chain.h"
#include "orato/textbuf/text.h"

namespace orato {

struct ScreenPos {
  std::uint8_t Row;
  std::uint8_t Col;
};

extern std::uint32_t StartTime;
extern ScreenPos StartPos;
extern std::uint16_t StartCursor;
extern std::uint8_t StartBreak;
extern platform::ExitProc PriorExitHandler;

// Attribute of the prompts: light red on black.
inline constexpr std::uint8_t kPromptAttr = 0x0C;
// Yellow on black, the colour the program writes in.
inline constexpr std::uint8_t kStartAttr = 0x0E;

void SetScreenPos(std::uint8_t row, std::uint8_t col, ScreenPos& pos);

// Saves the console state, turns Ctrl-Break handling off, sets the starting colour
// and puts RestoreConsole at the head of the exit chain.
void InitConsole();
// The exit handler; runs from the exit chain only.
void RestoreConsole();

// Returns after a key or a change of the shift state, with the keyboard emptied and
// the lock and Insert states as they were when the wait began.
void WaitForKey();
// Ends the line, shows text centred on the new one in the prompt colour, waits.
void CenterPrompt(const Text& text);
void PressAnyKey();

}  // namespace orato
