// Shared by the Flow tests: the lines a Flow writes for a list of calls, and the display
// width of a line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "orato/flow/flow.h"

namespace orato::testing {

struct Call {
  enum Verb { kSay, kSayLn, kSayPara, kFlush };
  Verb verb;
  std::string text;
};

// The lines, without line feeds, that a Flow with options writes for the calls, which
// end with a Flush.
std::vector<std::string> FlowLines(const FlowOptions& options, const std::vector<Call>& calls);

// The text less its escape sequences.
std::string WithoutEscapes(std::string_view line);

// Display columns of valid UTF-8 text without escapes, cluster by cluster as utf8proc
// segments and measures it, written independently of the engine's own walk: the widest
// code point of each cluster, two for a flag or an emoji with its presentation selector.
std::size_t Columns(std::string_view text);

bool ValidUtf8(std::string_view text);

// The UTF-8 bytes of a code point, surrogates too, as utf8proc encodes it.
std::string Utf8(char32_t cp);

}  // namespace orato::testing
