// The stream and file formatters and orato-fmt's formatting: bytes of text given per second,
// the lines rendered in full (plain or with ANSI colours) and then thrown away.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

#include "orato/formatter/stream_say_ob.h"
#include "orato/orato-fmt/flow_sink.h"
#include "orato/orato-fmt/paragraph_splitter.h"

namespace orato {
namespace {

// A stream buffer that takes everything and keeps nothing.
class NullBuffer : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

// About 1 MB of paragraphs of 60 to 140 words from a fixed vocabulary, the same every run;
// with colour, every seventh word is wrapped in an SGR sequence.
std::string MakeText(bool colour) {
  static const char* const kWords[] = {
      "the",   "formatter", "takes",  "running",   "text", "one",       "piece",  "at",
      "a",     "time",      "and",    "breaks",    "it",   "into",      "lines",  "no",
      "wider", "than",      "width,", "justified", "to",   "margin.",   "Colour", "travels",
      "so",    "single",    "words",  "can",       "be",   "coloured;", "five",   "blanks"};
  constexpr int kVocabulary = sizeof kWords / sizeof kWords[0];
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  std::string text;
  int count = 0;
  while (text.size() < (1u << 20)) {
    const int words = 60 + static_cast<int>(next() % 81);
    std::string line;
    for (int w = 0; w < words; ++w) {
      std::string word = kWords[next() % kVocabulary];
      if (colour && ++count % 7 == 0)
        word = "\x1b[1;3" + std::to_string(1 + count % 6) + "m" + word + "\x1b[0m";
      if (!line.empty()) line += ' ';
      line += word;
      if (line.size() >= 60) {
        text += line + '\n';
        line.clear();
      }
    }
    text += line + "\n\n";
  }
  return text;
}

// The text's paragraphs as line-sized pieces with the words in colour as SayAttr calls.
struct Pieces {
  std::vector<Text> texts;
  std::vector<int> kind;  // 0 Say, 1 SayAttr, 2 SayLn
  std::int64_t bytes = 0;
};

Pieces MakePieces() {
  Pieces p;
  const std::string text = MakeText(false);
  std::size_t at = 0;
  int n = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (line.empty()) {
      if (!p.kind.empty()) p.kind.back() = 2;
      continue;
    }
    p.texts.emplace_back(std::string_view(line));
    p.kind.push_back(++n % 5 == 0 ? 1 : 0);
    p.bytes += static_cast<std::int64_t>(line.size());
  }
  return p;
}

template <class Formatter>
void Feed(Formatter& f, const Pieces& p) {
  for (std::size_t i = 0; i < p.texts.size(); ++i) {
    if (p.kind[i] == 2) {
      f.SayLn(p.texts[i]);
    } else if (p.kind[i] == 1) {
      f.SayAttr(p.texts[i], 0x0E);
    } else {
      f.Say(p.texts[i]);
    }
  }
}

void BM_StreamSayOb(benchmark::State& state) {
  const Pieces pieces = MakePieces();
  NullBuffer null;
  std::ostream out(&null);
  StreamSayOb f(out, state.range(0) ? AttrOutput::kAnsi : AttrOutput::kPlain);
  f.SetParams(5, 70, 0x07, state.range(1) != 0);
  for (auto _ : state) Feed(f, pieces);
  state.SetBytesProcessed(state.iterations() * pieces.bytes);
}
BENCHMARK(BM_StreamSayOb)->ArgNames({"ansi", "justify"})->ArgsProduct({{0, 1}, {0, 1}});

void BM_FileSayOb(benchmark::State& state) {
  const Pieces pieces = MakePieces();
  std::FILE* null = std::fopen("/dev/null", "w");
  if (null == nullptr) {
    state.SkipWithError("no /dev/null");
    return;
  }
  std::setvbuf(null, nullptr, _IOFBF, 1 << 16);
  FileSayOb f(null, state.range(0) ? AttrOutput::kAnsi : AttrOutput::kPlain);
  f.SetParams(5, 70, 0x07, true);
  for (auto _ : state) Feed(f, pieces);
  state.SetBytesProcessed(state.iterations() * pieces.bytes);
  std::fclose(null);
}
BENCHMARK(BM_FileSayOb)->ArgNames({"ansi"})->Arg(0)->Arg(1);

// orato-fmt without its reads: input bytes in, lines written to /dev/null.
void BM_OratoFmt(benchmark::State& state) {
  const std::string text = MakeText(state.range(0) != 0);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  fmt::OutputBuffer out(null);
  fmt::FlowSink sink({.width = 70, .justify = state.range(1) != 0}, out);
  fmt::ParagraphSplitter splitter({}, sink);
  for (auto _ : state) {
    splitter.Take(text);
    splitter.EndInput();
  }
  out.Flush();
  ::close(null);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_OratoFmt)->ArgNames({"colour", "justify"})->ArgsProduct({{0, 1}, {0, 1}});

}  // namespace
}  // namespace orato
