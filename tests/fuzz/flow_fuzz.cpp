// Drives random settings and calls with arbitrary bytes (UTF-8 or not, escapes, controls)
// through the Unicode engine and checks what must hold for every setting and text:
// - every call returns;
// - no line ends in a blank (where every escape sequence is whole: one that is not takes
//   in what follows it, on a terminal as in a reading of the line);
// - from valid UTF-8, every line is valid UTF-8 and, with long words cut and lines of two
//   or more columns, no line takes more columns than the width;
// - the characters that come out, blanks and escape sequences aside, are those that went
//   in, in order, once each (with markers, less the "@NEW" that becomes an indent), when
//   every escape sequence is complete within its piece.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "orato/flow/escape_reader.h"
#include "orato/flow/flow.h"
#include "tests/flow/flow_capture.h"
#include "tests/fuzz/fuzz_bytes.h"

namespace orato::fuzz {
namespace {

[[noreturn]] void Fail(const char* what, std::string_view line = {}) {
  std::fprintf(stderr, "flow fuzz: %s: [%.*s]\n", what, static_cast<int>(line.size()), line.data());
  std::abort();
}

// Characters only: escape sequences (as the engine reads them) and blanks left out. A
// sequence that its piece leaves unfinished goes out as it came and may then take in what
// follows it in the line: complete turns false.
std::string Characters(std::string_view text, bool& complete) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c == flow::kEsc) {
      const flow::EscapeSpan span = flow::ScanEscape(text.data() + i, text.data() + text.size());
      complete = complete && span.complete;
      i += span.length;
      continue;
    }
    if (c != ' ' && !(c >= '\t' && c <= '\r')) out += c;
    ++i;
  }
  return out;
}

// The line less its escape sequences, as the engine reads them.
std::string Visible(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == flow::kEsc) {
      i += flow::ScanEscape(line.data() + i, line.data() + line.size()).length;
    } else {
      out += line[i++];
    }
  }
  return out;
}

std::size_t FindMarkAnyCase(std::string_view text) {
  for (std::size_t i = 0; i + 4 <= text.size(); ++i) {
    std::string w(text.substr(i, 4));
    for (char& c : w) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    if (w == "@NEW") return i;
  }
  return std::string_view::npos;
}

class Input : public FuzzBytes {
 public:
  using FuzzBytes::FuzzBytes;
  std::string Text() {
    std::size_t n = Byte();
    if (n == 255) n = 255 + Byte() * 16u;  // now and then a long piece
    std::string t;
    for (std::size_t i = 0; i < n && !Empty(); ++i) t += static_cast<char>(Byte());
    return t;
  }
};

}  // namespace
}  // namespace orato::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orato;
  fuzz::Input in(data, size);
  const std::uint8_t settings = in.Byte();
  FlowOptions options{
      .width = static_cast<std::size_t>(in.Byte() % 100),
      .indent = static_cast<std::size_t>(in.Byte() % 8),
      .justify = (settings & 1) != 0,
      .paragraph_indent = static_cast<std::size_t>(in.Byte() % 8),
      .sentence_spacing = SentenceSpacing((settings >> 1) % 3),
      .first_line_indent = static_cast<std::size_t>(in.Byte() % 12),
      .hanging_indent = static_cast<std::size_t>(in.Byte() % 12),
      .long_words = (settings & 8) != 0 ? LongWords::kKeep : LongWords::kCut,
      .fit = (settings & 128) != 0 ? Fit::kBest : Fit::kGreedy,
      .markers = (settings & 16) != 0,
      .cjk_breaks = (settings & 32) != 0,
      .colour = (settings & 64) != 0,
  };
  std::vector<std::string> lines;
  std::string said;
  bool valid = true;
  bool complete = true;
  {
    Flow flow([&](std::string_view line) { lines.emplace_back(line); }, options);
    while (!in.Empty()) {
      const std::uint8_t verb = in.Byte() % 6;
      std::string text = in.Text();
      valid = valid && testing::ValidUtf8(text);
      // The mark that becomes an indent splits the text: what stands on either side of it
      // is read on its own.
      if (verb != 5) {
        const bool marked = options.markers && verb != 2 && text.find("@NEW") != std::string::npos;
        const std::size_t m = marked ? fuzz::FindMarkAnyCase(text) : std::string::npos;
        said += fuzz::Characters(std::string_view(text).substr(0, m), complete);
        if (marked) said += fuzz::Characters(std::string_view(text).substr(m + 4), complete);
      }
      switch (verb) {
        case 0:
        case 1:
          flow.Say(text);
          break;
        case 2:
          flow.SayLn(text);
          break;
        case 3:
          flow.SayPara(text);
          break;
        case 4:
          flow.SayAttr(text, Style::FromPcAttr(static_cast<std::uint8_t>(text.size())));
          break;
        default:
          flow.Flush();
          break;
      }
    }
  }
  // SayPara replaces the mark anywhere in its text too.
  const std::size_t inside = std::max(options.width, std::size_t{1});
  const bool measured = valid && complete && options.long_words == LongWords::kCut &&
                        inside > std::max(options.first_line_indent, options.hanging_indent) + 1;
  std::string written;
  for (const std::string& line : lines) {
    const std::string text = fuzz::Visible(line);
    if (complete && !text.empty() && text.back() == ' ') fuzz::Fail("a line ends in a blank", line);
    if (valid && !testing::ValidUtf8(line)) fuzz::Fail("valid text gave invalid UTF-8", line);
    if (measured && testing::Columns(text) > options.indent + inside) {
      fuzz::Fail("a line passes the width", line);
    }
    bool whole = true;
    written += fuzz::Characters(line, whole);
  }
  if (complete && written != said) fuzz::Fail("the characters differ", written + "] vs [" + said);
  return 0;
}
