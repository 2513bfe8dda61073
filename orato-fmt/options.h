// The command line of orato-fmt.
#pragma once

#include <string>
#include <vector>

namespace orato::fmt {

enum class ColourWhen { kAuto, kAlways, kNever };

struct Options {
  int width = 70;
  int indent = 0;       // blanks in front of every line
  bool justify = true;  // the formatter's own default
  bool paragraph_indent = false;
  ColourWhen colour = ColourWhen::kAuto;
  bool help = false;
  bool version = false;
  std::vector<std::string> files;  // none, or "-", for standard input
};

struct ParseResult {
  Options options;
  std::string error;  // one line naming the problem; empty when the line was good
};

ParseResult ParseOptions(int argc, char** argv);

// The --help text.
extern const char kUsage[];

}  // namespace orato::fmt
