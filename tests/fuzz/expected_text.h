// What the fuzz target expects of the formatter, worked out apart from it: the text that
// each operation hands on to be appended, how much of it fits into the buffer, and the
// characters (blanks and codes aside) that must come out.
#pragma once

#include <cstdint>
#include <string>

#include "orato/textbuf/text.h"

namespace orato::fuzz {

constexpr std::uint8_t kMarker = 0;
constexpr std::uint8_t kBlank = ' ';

// The characters of a text in order, without blanks and without codes (a marker and the
// byte after it; a marker at the very end alone).
std::string NonBlankCharacters(const Text& t);
// Screen columns of a text: every byte that is not part of a code.
int Columns(const Text& t);
// Bytes 0x20 at positions first..last.
int BlanksBetween(const Text& t, int first, int last);

// The text as Say hands it on: the first match of the mark, ignoring case, replaced by
// the five-blank indent when the mark stands in it in capitals.
Text AfterNewMark(Text t);
// Say's paragraph test: the first run of five blanks starts at position 1, 2 or 3.
bool StartsParagraph(const Text& t);
// The bytes of the attribute switch around a text, as callers colour a word with.
Text Coloured(const Text& t, std::uint8_t attr, std::uint8_t back);
// The paragraph text: leading blanks replaced by the indent.
Text Indented(const Text& t);
// Blanks put between a non-empty buffer and the next piece.
int JoinBlanks(const Text& buf);
// How many bytes of an appended text survive the 255-byte limit of the buffer.
int SurvivingBytes(const Text& buf, const Text& text);

}  // namespace orato::fuzz
