// Renders a finished line as bytes: its lead, its text with the blanks that justification
// adds, and, in colour, SGR where the style changes, closed before the line feed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "orato/flow/justifier.h"
#include "orato/flow/line_sink.h"
#include "orato/flow/pending_line.h"
#include "orato/flow/style.h"

namespace orato::flow {

struct LineLead {
  std::string_view text;     // in front of a line that has characters
  std::string_view trimmed;  // in front of one that has none: the lead less its blanks
};

// Writes the line that split describes (its text, gaps and marks), widened by widening
// and a line feed last, and hands it to sink: written in the room that the sink offers
// for it, if it does, and otherwise into spare, which grows as lines need and is not
// shrunk. running is the style in force where the line begins and becomes the one in
// force after it. Blanks at the line's end are left out. The blanks of a gap take the
// style of the words on either side when both have the same, and the plain style
// otherwise.
void RenderLine(const PendingLine& pending, const Split& split, const Widening& widening,
                const LineLead& lead, bool colour, Style& running, LineSink& sink,
                std::string& spare);

// RenderLine for a line that keeps its blanks as they are.
void RenderUnwidened(const PendingLine& pending, const Split& split, const LineLead& lead,
                     bool colour, Style& running, LineSink& sink, std::string& spare);

// RenderLine for a line justified to width, widened as justifier plans it (forward as Plan
// has it): where the line is plain and one pass takes it to the width, the widening is
// worked out gap by gap as the line is written.
void RenderJustified(const PendingLine& pending, const Split& split, std::size_t width,
                     bool& forward, Justifier& justifier, const LineLead& lead, bool colour,
                     Style& running, LineSink& sink, std::string& spare);

}  // namespace orato::flow
