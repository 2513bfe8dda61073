// The Unicode engine: bytes of text given per second, every line rendered and handed to a
// callback that only counts it. ASCII in word-sized and line-sized pieces, a mixed UTF-8
// corpus (Latin with accents, CJK, emoji) in line-sized pieces, and the resident memory
// after a long input, which must not grow with it.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orato/flow/flow.h"

namespace orato {
namespace {

std::uint32_t Next(std::uint32_t& seed) {
  seed = seed * 1664525u + 1013904223u;
  return seed >> 8;
}

// About 1 MB of words, the same every run.
std::vector<std::string> MakeWords(bool mixed) {
  static const char* const kAscii[] = {
      "the",   "formatter", "takes",  "running",   "text", "one",       "piece",  "at",
      "a",     "time",      "and",    "breaks",    "it",   "into",      "lines",  "no",
      "wider", "than",      "width,", "justified", "to",   "margin.",   "Colour", "travels",
      "so",    "single",    "words",  "can",       "be",   "coloured;", "five",   "blanks"};
  static const char* const kMixed[] = {"café",
                                       "naïve",
                                       "façade",
                                       "Ångström",
                                       "élevée.",
                                       "über",
                                       "cafe\u0301",
                                       "日本語の",
                                       "テキストは",
                                       "空白なしで",
                                       "書かれる。",
                                       "中文字符",
                                       "한국어",
                                       "\U0001F600",
                                       "\U0001F44D\U0001F3FD",
                                       "\U0001F1EB\U0001F1F7",
                                       "\U0001F469\u200D\U0001F469\u200D\U0001F467",
                                       "the",
                                       "text",
                                       "and",
                                       "words,",
                                       "lines"};
  std::vector<std::string> words;
  std::uint32_t seed = 12345;
  std::size_t bytes = 0;
  while (bytes < (1u << 20)) {
    const std::string w =
        mixed ? kMixed[Next(seed) % std::size(kMixed)] : kAscii[Next(seed) % std::size(kAscii)];
    bytes += w.size() + 1;
    words.push_back(w);
  }
  return words;
}

// The words joined into pieces of about `size` bytes, each a run of whole words.
std::vector<std::string> Pieces(const std::vector<std::string>& words, std::size_t size) {
  std::vector<std::string> pieces(1);
  for (const std::string& w : words) {
    if (!pieces.back().empty() && pieces.back().size() + w.size() >= size) pieces.emplace_back();
    if (!pieces.back().empty()) pieces.back() += ' ';
    pieces.back() += w;
  }
  return pieces;
}

void Run(benchmark::State& state, const std::vector<std::string>& pieces, bool justify) {
  std::size_t bytes = 0;
  for (const std::string& p : pieces) bytes += p.size();
  std::size_t out = 0;
  Flow flow([&out](std::string_view line) { out += line.size(); },
            {.width = 70, .indent = 2, .justify = justify});
  // A paragraph every forty pieces or so: the fortieth of each forty ends one. Counted in
  // blocks of forty, so that the loop's own work stays small beside the engine's.
  const std::string* const first = pieces.data();
  const std::string* const last = first + pieces.size();
  const std::size_t whole = pieces.size() / 40 * 40;
  for (auto _ : state) {
    const std::string* p = first;
    for (const std::string* const block_end = first + whole; p != block_end;) {
      for (const std::string* const lead_end = p + 39; p != lead_end; ++p) flow.Say(*p);
      flow.SayLn(*p++);
    }
    for (; p != last; ++p) flow.Say(*p);
    flow.Flush();
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_FlowAsciiWords(benchmark::State& state) {
  static const auto pieces = Pieces(MakeWords(false), 1);
  Run(state, pieces, state.range(0) != 0);
}
BENCHMARK(BM_FlowAsciiWords)->ArgName("justify")->Arg(0)->Arg(1);

void BM_FlowAsciiLines(benchmark::State& state) {
  static const auto pieces = Pieces(MakeWords(false), 70);
  Run(state, pieces, state.range(0) != 0);
}
BENCHMARK(BM_FlowAsciiLines)->ArgName("justify")->Arg(0)->Arg(1);

void BM_FlowMixedUtf8Lines(benchmark::State& state) {
  static const auto pieces = Pieces(MakeWords(true), 70);
  Run(state, pieces, state.range(0) != 0);
}
BENCHMARK(BM_FlowMixedUtf8Lines)->ArgName("justify")->Arg(0)->Arg(1);

long MaxResidentKb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// A long input in one paragraph of line-sized pieces and then in one piece of 64 MB: the
// resident memory afterwards, less that before, stays at the pending line's size.
void BM_FlowLongInputMemory(benchmark::State& state) {
  const auto pieces = Pieces(MakeWords(false), 70);
  std::string one_piece;
  for (const std::string& p : pieces) one_piece += p + ' ';
  const long before = MaxResidentKb();
  std::size_t bytes = 0;
  for (auto _ : state) {
    Flow flow([](std::string_view line) { benchmark::DoNotOptimize(line.data()); },
              {.width = 70, .justify = true});
    for (int round = 0; round < state.range(0); ++round) {
      for (const std::string& p : pieces) flow.Say(p);
      bytes += one_piece.size();
    }
    for (int round = 0; round < 64; ++round) flow.Say(one_piece);
    bytes += 64 * one_piece.size();
    flow.Flush();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
  state.counters["input_MB"] = static_cast<double>(bytes) / state.iterations() / (1 << 20);
  state.counters["rss_growth_KB"] = static_cast<double>(MaxResidentKb() - before);
}
BENCHMARK(BM_FlowLongInputMemory)->Arg(64)->Arg(1024)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orato
