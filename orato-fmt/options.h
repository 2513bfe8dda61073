// The command line of orato-fmt.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "orato/flow/flow.h"
#include "orato/orato-fmt/paragraph_splitter.h"

namespace orato::fmt {

enum class ColourWhen { kAuto, kAlways, kNever };

constexpr std::size_t kMaxWidth = 100000;

struct Options {
  std::size_t width = 70;  // the longest line, its indentation and prefix included
  std::size_t indent = 0;  // blanks in front of every formatted line, beyond the width
  bool justify = true;
  ParagraphMode mode = ParagraphMode::kCrown;
  std::string prefix;  // -p; empty: quotes and comment leaders found by themselves
  bool paragraph_indent = false;
  SentenceSpacing sentence_spacing = SentenceSpacing::kTwo;
  bool cut_long_words = false;
  Fit fit = Fit::kGreedy;
  ColourWhen colour = ColourWhen::kAuto;
  bool help = false;
  bool version = false;
  std::vector<std::string> files;  // none, or "-", for standard input
};

struct ParseResult {
  Options options;
  std::string error;  // one line naming the problem; empty when the line was good
};

// GNU style: getopt_long, long options abbreviated, -WIDTH as fmt takes it.
ParseResult ParseOptions(int argc, char** argv);

// The --help text, from which the manual page is made too.
extern const char kUsage[];

}  // namespace orato::fmt
