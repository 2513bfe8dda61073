// The blanks between the words of one input line, as the sentence spacing wants them:
// every run of blanks or tabs becomes one blank, or two after a sentence end (with kTwo
// always; with kKeep where the input had two or a tab). The engine keeps the blanks inside
// a piece as they are and joins the lines by the same rule.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "orato/flow/flow.h"

namespace orato::fmt {

class WordSpacer {
 public:
  // text with its blanks respaced, blanks at its ends left out; valid until the next call.
  std::string_view Space(std::string_view text, SentenceSpacing spacing);

 private:
  std::vector<char> buffer_;  // grows to twice the longest line, then stays
};

}  // namespace orato::fmt
