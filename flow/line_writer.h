// Renders a finished line as bytes: its lead, its text with the blanks that justification
// adds, and, in colour, SGR where the style changes, closed before the line feed.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "orato/flow/pending_line.h"
#include "orato/flow/style.h"

namespace orato::flow {

struct LineLead {
  std::string_view text;     // in front of a line that has characters
  std::string_view trimmed;  // in front of one that has none: the lead less its blanks
};

// Appends the line that split describes (its text, gaps and marks) to out, a line feed
// last. running is the style in force where the line begins and becomes the one in force
// after it. Blanks at the line's end are left out. The blanks of a gap take the style of
// the words on either side when both have the same, and the plain style otherwise.
void RenderLine(const PendingLine& pending, const Split& split, std::span<const std::size_t> extra,
                const LineLead& lead, bool colour, Style& running, std::string& out);

}  // namespace orato::flow
