// Every escape sequence the program sends to the terminal, and the builders of those
// that take numbers. ESC is 0x1b, CSI is ESC [, DCS is ESC P, ST is ESC backslash.
//
//   ESC [ Pn ; ... m        SGR, colours and pen: built by platform/sgr_sequence.h
//   ESC [ 0 m               SGR reset: the terminal's own colours
//   ESC [ row ; col H       CUP, cursor to row, col (from 1)         AppendCursorTo
//   ESC [ H                 cursor home
//   ESC [ J                 erase from the cursor to the end of the screen
//   ESC [ ? 25 l / h        hide / show the cursor
//   ESC [ Pn SP q           DECSCUSR, the cursor's shape (0 the default)  AppendCursorStyle
//   ESC [ ? u               kitty keyboard: the flags query, answered CSI ? flags u
//   ESC [ > 27 u            kitty keyboard: push our flags (kKittyFlags)
//   ESC [ < u               kitty keyboard: pop them
//   DCS $ q SP q ST         DECRQSS for DECSCUSR, answered DCS 1 $ r Pn SP q ST
//   ESC [ c                 DA1, primary device attributes, answered CSI ? ... c
//   CAN (0x18)              cancels a sequence that a failed write left unfinished
//   BEL (0x07)              the PC's beep
//
// All are constant bytes or written into a string by the caller; what a crash writes is
// made of them ahead of time, so that the signal handler only copies bytes.
#pragma once

#include <string>
#include <string_view>

#include "orato/platform/sgr_sequence.h"

namespace orato::platform::esc {

inline constexpr std::string_view kSgrReset = platform::kSgrReset;
inline constexpr std::string_view kCursorHome = "\x1b[H";
inline constexpr std::string_view kEraseBelow = "\x1b[J";
inline constexpr std::string_view kHideCursor = "\x1b[?25l";
inline constexpr std::string_view kShowCursor = "\x1b[?25h";

// Disambiguated keys (1), press, repeat and release events (2), every key as an escape
// code, which brings the modifier keys alone (8), and the text a key types (16), so
// that letters come with the case that Shift and Caps Lock gave them.
inline constexpr int kKittyFlags = 1 | 2 | 8 | 16;
inline constexpr std::string_view kKittyQuery = "\x1b[?u";
inline constexpr std::string_view kKittyPush = "\x1b[>27u";
static_assert(kKittyFlags == 27, "kKittyPush spells the flags out");
inline constexpr std::string_view kKittyPop = "\x1b[<u";

inline constexpr std::string_view kCursorStyleQuery = "\x1bP$q q\x1b\\";
inline constexpr std::string_view kDeviceAttributesQuery = "\x1b[c";

inline constexpr char kCancel = '\x18';
inline constexpr char kBell = '\a';

inline void AppendCursorTo(std::string& out, int row, int col) {
  out += "\x1b[";
  out += std::to_string(row);
  out += ';';
  out += std::to_string(col);
  out += 'H';
}

inline void AppendCursorStyle(std::string& out, int decscusr) {
  out += "\x1b[";
  out += std::to_string(decscusr);
  out += " q";
}

}  // namespace orato::platform::esc
