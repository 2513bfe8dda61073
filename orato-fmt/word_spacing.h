// The blanks between the words of one input line, as the sentence spacing wants them:
// every run of blanks or tabs becomes one blank, or two after a sentence end (with kTwo
// always; with kKeep where the input had two or a tab). The engine keeps the blanks inside
// a piece as they are and joins the lines by the same rule.
#pragma once

#include <string>
#include <string_view>

#include "orato/flow/flow.h"

namespace orato::fmt {

// out is overwritten; blanks at the ends of text are left out.
void SpaceWords(std::string_view text, SentenceSpacing spacing, std::string* out);

}  // namespace orato::fmt
