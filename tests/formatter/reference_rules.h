// The formatter's rules for the effective width, the cut of a line and its justification,
// written out plainly, a byte at a time, as a yardstick for the formatter's own versions,
// which search and move whole blocks.
#pragma once

#include <cstdint>
#include <vector>

#include "orato/textbuf/text.h"

namespace orato::testing {

// The bytes of line that fill width columns, codes counting as none (width 0 as 1).
int ReferenceEffectiveWidth(const Text& line, int width);

// Justify of line at width, with the direction forward, which every pass flips. A line
// that two passes in a row, one each way, leave unchanged comes back as it is.
Text ReferenceJustify(Text line, int width, bool justify, bool& forward);

// Whether the byte at position pos is a code's attribute byte: it directly follows a
// marker, as for the breaks of CutLine.
bool IsCodeAttribute(const Text& t, int pos);

// The trailing blanks of t removed; a code's attribute byte is never one, whatever its
// value.
void ReferenceTrimEnd(Text& t);

// CutLine of e on buf: the first line, justified, out of buf, whose rest loses its
// leading and trailing blanks (ReferenceTrimEnd).
Text ReferenceCutLine(Text& buf, int e, int width, bool justify, bool& forward);

// A piece that starts no paragraph joined to buf in attribute attr (a blank, two after a
// sentence's end, then the code and the piece, cut to 255 bytes, trailing blanks trimmed),
// then each full line cut out of buf in turn onto lines, as Say does with it.
void ReferenceFeed(Text& buf, const Text& piece, std::uint8_t attr, int width, bool justify,
                   bool& forward, std::vector<Text>& lines);

}  // namespace orato::testing
