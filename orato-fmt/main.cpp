// orato-fmt: a paragraph formatter for UTF-8 text with ANSI colours, like fmt.
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "orato/orato-fmt/flow_sink.h"
#include "orato/orato-fmt/format_inputs.h"
#include "orato/orato-fmt/options.h"
#include "orato/orato-fmt/output_buffer.h"
#include "orato/orato-fmt/paragraph_splitter.h"

// Returns 2 for a bad command line, 1 when the output cannot be written, and otherwise what
// FormatInputs gives. The sink is built on the output buffer and the splitter on the sink, so this
// order of declarations must stay.
int main(int argc, char** argv) {
  using namespace orato::fmt;
  const ParseResult parsed = ParseOptions(argc, argv);
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "orato-fmt: %s\n", parsed.error.c_str());
    return 2;
  }
  const Options& o = parsed.options;
  // --help wins when --version is given too. The flush brings out a write error that stdio's
  // buffer would hide until exit.
  if (o.help || o.version) {
    std::fputs(o.help ? kUsage : "orato-fmt " ORATO_VERSION "\n", stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }

  OutputBuffer out(STDOUT_FILENO);
  // The input's colours are the text's, not ours: kept on a pipe too, unless told never.
  FlowSink sink({.width = o.width,
                 .indent = o.indent,
                 .justify = o.justify,
                 .sentence_spacing = o.sentence_spacing,
                 .long_words = o.cut_long_words ? orato::LongWords::kCut : orato::LongWords::kKeep,
                 .fit = o.fit,
                 .colour = o.colour != ColourWhen::kNever},
                out);
  ParagraphSplitter splitter(
      {.mode = o.mode, .prefix = o.prefix, .paragraph_indent = o.paragraph_indent}, sink);
  const int code = FormatInputs(o.files, splitter, out, stderr);
  // OutputBuffer does not write when it is destroyed, so bytes still gathered would be lost
  // without this call. It keeps its first error, so an earlier failed write is reported here too.
  if (!out.Flush()) {
    std::fprintf(stderr, "orato-fmt: cannot write the output: %s\n", std::strerror(out.Error()));
    return 1;
  }
  return code;
}
