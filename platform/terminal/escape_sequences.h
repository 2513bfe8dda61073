// Every escape sequence the program sends to the terminal, and the builders of those
// that take numbers. ESC is 0x1b, CSI is ESC [, DCS is ESC P, ST is ESC backslash.
//
//   ESC [ Pn ; ... m        SGR, colours and pen: built by platform/sgr_sequence.h
//   ESC [ 0 m               SGR reset: the terminal's own colours
//   ESC [ row ; col H       CUP, cursor to row, col (from 1)         AppendCursorTo
//   ESC [ row H             CUP to column 1 of the row               AppendCursorTo
//   ESC [ H                 cursor home
//   ESC [ Pn A / B / C / D  CUU, CUD, CUF, CUB: the cursor Pn rows up, rows down,
//                           columns right, columns left              AppendCounted
//   CR (0x0d), BS (0x08)    the cursor to column 1; one column left
//   CR LF (0x0a)            column 1 of the next row, whether or not the terminal's
//                           output processing turns LF into CR LF
//   ESC [ J                 ED, erase from the cursor to the end of the screen
//   ESC [ K                 EL, erase from the cursor to the end of the line
//   ESC [ Pn X              ECH, erase Pn characters from the cursor  AppendCounted
//   ESC [ Pn b              REP, the character just written Pn times more  AppendCounted
//                           (An erase fills with the pen's background on terminals
//                           with "background colour erase" and with the terminal's own
//                           elsewhere. A count of 1 is left out: it is the default.)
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
inline constexpr std::string_view kEraseLineRight = "\x1b[K";
inline constexpr char kCarriageReturn = '\r';
inline constexpr char kLineFeed = '\n';
inline constexpr char kBackspace = '\b';

// The final bytes of the sequences that take one count.
inline constexpr char kCursorUp = 'A';
inline constexpr char kCursorDown = 'B';
inline constexpr char kCursorForward = 'C';
inline constexpr char kCursorBack = 'D';
inline constexpr char kEraseCharacters = 'X';
inline constexpr char kRepeat = 'b';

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

constexpr int DecimalDigits(int n) {
  int digits = 1;
  for (; n >= 10; n /= 10) ++digits;
  return digits;
}

// CSI, the count n (1 or more; left out when 1), the final byte.
inline void AppendCounted(std::string& out, int n, char final_byte) {
  out += "\x1b[";
  if (n != 1) out += std::to_string(n);
  out += final_byte;
}
constexpr int CountedBytes(int n) {
  return n == 1 ? 3 : 3 + DecimalDigits(n);
}

// The column is left out when 1, the row too at home.
inline void AppendCursorTo(std::string& out, int row, int col) {
  out += "\x1b[";
  if (row != 1 || col != 1) out += std::to_string(row);
  if (col != 1) {
    out += ';';
    out += std::to_string(col);
  }
  out += 'H';
}
constexpr int CursorToBytes(int row, int col) {
  if (col != 1) return 4 + DecimalDigits(row) + DecimalDigits(col);
  return row == 1 ? 3 : 3 + DecimalDigits(row);
}

inline void AppendCursorStyle(std::string& out, int decscusr) {
  out += "\x1b[";
  out += std::to_string(decscusr);
  out += " q";
}

}  // namespace orato::platform::esc
