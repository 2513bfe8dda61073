// Runs orato-fmt's paragraph front-end (leads, quotes, comment leaders, list markers and
// the escape sequences among them, long lines in parts) over the input in one read, in
// pieces the input chooses and byte by byte, with the mode, -p and the length of a long
// line chosen by the first byte. Checks:
// - every way hands on the same paragraphs, leads and texts: no cut between reads shows;
// - a lead's columns are those of its bytes;
// - the texts and the lines kept as they are, in order, are the input with bytes left
//   out: nothing invented or moved (an escape sequence in a lead goes in front of the text,
//   where it stood before the text already);
// - a text is never empty and never begins or ends with a blank.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orato/orato-fmt/paragraph_splitter.h"
#include "tests/fuzz/split_input.h"

namespace orato::fuzz {
namespace {

constexpr const char* kTarget = "paragraph";

class Recorder : public fmt::ParagraphSink {
 public:
  void Begin(const fmt::ParagraphShape& shape) override {
    for (const fmt::Lead& lead : {shape.first, shape.rest}) {
      if (lead.columns != fmt::LeadColumns(lead.text)) Fail(kTarget, "lead columns wrong");
      events += "[" + std::string(lead.text) + "|";
    }
  }
  void Text(std::string_view text) override {
    if (text.empty()) Fail(kTarget, "an empty text");
    if (text.front() == ' ' || text.back() == ' ' || text.back() == '\t')
      Fail(kTarget, "a text with blanks at an end");
    events += "{" + std::string(text) + "}";
    kept += text;
  }
  void MoreText(std::string_view text) override {
    Text(text);
    events += "+";
  }
  void End() override { events += "]\n"; }
  void Verbatim(std::string_view line) override {
    events += "=" + std::string(line) + "\n";
    kept += line;
  }

  std::string events;
  std::string kept;
};

Recorder Run(const std::vector<std::string_view>& reads, const fmt::SplitRules& rules,
             std::size_t long_line) {
  Recorder r;
  fmt::ParagraphSplitter splitter(rules, r, long_line);
  for (std::string_view read : reads) splitter.Take(read);
  splitter.EndInput();
  return r;
}

}  // namespace
}  // namespace orato::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orato::fuzz;
  using orato::fmt::ParagraphMode;
  const SplitInput in = Split(data, size);
  static const char* const kPrefixes[] = {"", "", "#", "> ", "//"};
  const orato::fmt::SplitRules rules{
      .mode = static_cast<ParagraphMode>(in.options % 3),
      .prefix = kPrefixes[(in.options / 3) % 5],
      .paragraph_indent = (in.options & 0x80) != 0,
  };
  // Lines from a few bytes on go in parts, when the input asks for it.
  const std::size_t long_line = (in.options & 0x40) != 0 ? 4 + in.options % 29 : 1 << 16;
  const Recorder whole = Run({in.bytes}, rules, long_line);
  if (Run(in.pieces, rules, long_line).events != whole.events ||
      Run(in.single_bytes, rules, long_line).events != whole.events) {
    Fail(kTarget, "the paragraphs depend on how the input is cut into reads");
  }
  if (!IsSubsequence(whole.kept, in.bytes)) Fail(kTarget, "a byte invented or moved");
  return 0;
}
