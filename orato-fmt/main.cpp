// orato-fmt: a paragraph formatter on the Orato formatter, for text with ANSI colours.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "orato-fmt/format_inputs.h"
#include "orato-fmt/options.h"

int main(int argc, char** argv) {
  using orato::fmt::ColourWhen;
  const orato::fmt::ParseResult parsed = orato::fmt::ParseOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "orato-fmt: %s\n", parsed.error.c_str());
    return 2;
  }
  const orato::fmt::Options& options = parsed.options;
  if (options.help || options.version) {
    std::fputs(options.help ? orato::fmt::kUsage : "orato-fmt " ORATO_VERSION "\n", stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  bool colour = options.colour == ColourWhen::kAlways;
  if (options.colour == ColourWhen::kAuto) {
    const char* no_colour = std::getenv("NO_COLOR");
    colour = isatty(STDOUT_FILENO) && (no_colour == nullptr || *no_colour == '\0');
  }
  return orato::fmt::FormatInputs(options, colour, STDOUT_FILENO, stderr);
}
