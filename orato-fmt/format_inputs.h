// Reads the inputs that the command line names, each once and as a stream, into the
// paragraph front-end.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "orato/orato-fmt/output_buffer.h"
#include "orato/orato-fmt/paragraph_splitter.h"

namespace orato::fmt {

// names: files, "-" for standard input; none means standard input. An input that cannot
// be read gets one line on err and the others are still read; a failed output stops it.
// Returns 0, or 1 when an input could not be read.
int FormatInputs(std::vector<std::string> names, ParagraphSplitter& splitter,
                 const OutputBuffer& out, std::FILE* err);

}  // namespace orato::fmt
