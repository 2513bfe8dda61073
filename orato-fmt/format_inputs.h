// Runs the inputs that the command line names through one formatter onto the output.
#pragma once

#include <cstdio>

#include "orato-fmt/options.h"

namespace orato::fmt {

// Writes to the file descriptor out. Returns the exit code: 0, 1 when the output failed,
// 2 when an input could not be read (after one line on err that names it).
int FormatInputs(const Options& options, bool colour, int out, std::FILE* err);

}  // namespace orato::fmt
