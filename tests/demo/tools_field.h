// Page 9 names the compiler and the build tool that built the program, so the two screens
// that show it (the final prompt and the end) depend on the toolchain. The names are a
// field of those screens: a screen recorded with one toolchain holds with another when
// the paragraph that names the tools reads the same, word for word and colour for colour,
// with this build's names in place of the recorded ones, starts its later lines and ends
// its full ones where the recorded one does, and every other row, aligned above and below that
// paragraph, is equal, cursor included.
#pragma once

#include <string>
#include <string_view>

#include "tests/demo/golden_screen.h"

namespace orato::golden {

struct Tools {
  std::string_view compiler;
  std::string_view build_tool;
};

// The tools a golden file was recorded with (its "compiler" and "build-tool" metadata);
// empty for a screen that does not show them.
Tools RecordedTools(const GoldenFile& file);

// The differences between the recorded screen and one shown by a build with `built_with`,
// one line each, at most `limit`; empty when they agree. With the recorded tools, or on a
// screen that names none, every cell counts.
std::string DifferencesBesideTools(const GoldenFile& want, const Screen& got, Tools built_with,
                                   int limit = 10);

}  // namespace orato::golden
