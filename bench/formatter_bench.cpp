// The formatter's throughput on a long text, its lines dropped: justified or not, fed a
// word at a time or a line's worth at a time. Figures are bytes of text given per second.
// BM_Formatter reads its pieces from an array of texts made beforehand (about 52 MB for
// the words, so each piece comes from memory); BM_FormatterWordsMadeEachCall makes each
// word's text as the call is made, from a small vocabulary, as a program passing literals
// or short-lived strings does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orato/formatter/say_ob.h"

namespace orato {
namespace {

// Counts the lines and throws them away.
class DroppingSayOb : public SayOb {
 public:
  explicit DroppingSayOb(bool justify) : SayOb(0, 0, 5, 70, justify, 0x07, 0x07) {}
  void PutIndented(Text text) override { bytes_out += text.Length(); }
  std::int64_t bytes_out = 0;
};

struct Corpus {
  std::vector<Text> pieces;
  std::vector<std::uint8_t> words;  // for word-sized pieces, each one's index in kWords
  // The index after each paragraph's last piece, the one that goes to SayLn: the loops
  // spend no more than a compare on each piece, so that what they time is the formatter.
  std::vector<std::size_t> paragraph_ends;
  std::int64_t bytes = 0;
};

const char* const kWords[] = {
    "the",        "formatter", "takes",   "running", "text",     "one",    "piece",
    "at",         "a",         "time",    "and",     "breaks",   "it",     "into",
    "lines",      "no",        "wider",   "than",    "declared", "width,", "optionally",
    "justified",  "to",        "margin.", "Colour",  "changes",  "travel", "inside",
    "so",         "single",    "words",   "letters", "can",      "be",     "coloured;",
    "paragraphs", "start",     "with",    "five",    "blanks",   "end",    "explicitly!"};
constexpr int kVocabulary = sizeof kWords / sizeof kWords[0];

// About 1 MB of running text in paragraphs of 60 to 140 words, from a fixed vocabulary
// with a fixed pseudo-random sequence, so every run formats the same text.
Corpus MakeCorpus(bool line_sized) {
  std::uint32_t seed = 12345;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  Corpus c;
  std::string line;
  auto emit = [&](const std::string& s, bool last) {
    c.pieces.push_back(Text(std::string_view(s)));
    if (last) c.paragraph_ends.push_back(c.pieces.size());
    c.bytes += static_cast<std::int64_t>(s.size());
  };
  while (c.bytes < (1 << 20)) {
    const int words = 60 + static_cast<int>(next() % 81);
    for (int w = 0; w < words; ++w) {
      const std::uint32_t index = next() % kVocabulary;
      const std::string word = kWords[index];
      const bool last = w == words - 1;
      if (!line_sized) {
        c.words.push_back(static_cast<std::uint8_t>(index));
        emit(word, last);
        continue;
      }
      if (!line.empty()) line += ' ';
      line += word;
      if (line.size() >= 60 || last) {
        emit(line, last);
        line.clear();
      }
    }
  }
  return c;
}

// The timed loops, each a function of its own so that a profiler can count them alone
// (callgrind --toggle-collect='orato::(anonymous namespace)::Say*Pieces*').
[[gnu::noinline]] void SayPieces(SayOb& f, const Corpus& corpus) {
  const Text* const pieces = corpus.pieces.data();
  std::size_t i = 0;
  for (const std::size_t end : corpus.paragraph_ends) {
    for (; i + 1 < end; ++i) f.Say(pieces[i]);
    f.SayLn(pieces[i++]);
  }
}

[[gnu::noinline]] void SayMadePieces(SayOb& f, const Corpus& corpus,
                                     const std::string_view* vocabulary) {
  const std::uint8_t* const words = corpus.words.data();
  std::size_t i = 0;
  for (const std::size_t end : corpus.paragraph_ends) {
    for (; i + 1 < end; ++i) f.Say(Text(vocabulary[words[i]]));
    f.SayLn(Text(vocabulary[words[i++]]));
  }
}

void BM_Formatter(benchmark::State& state) {
  const bool justify = state.range(0) != 0;
  const Corpus corpus = MakeCorpus(state.range(1) != 0);
  DroppingSayOb f(justify);
  for (auto _ : state) {
    SayPieces(f, corpus);
    benchmark::DoNotOptimize(f.bytes_out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * corpus.bytes);
  state.counters["pieces"] = static_cast<double>(corpus.pieces.size());
  state.counters["text_bytes"] = static_cast<double>(corpus.bytes);
}
BENCHMARK(BM_Formatter)
    ->ArgNames({"justify", "line_pieces"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

void BM_FormatterWordsMadeEachCall(benchmark::State& state) {
  const bool justify = state.range(0) != 0;
  const Corpus corpus = MakeCorpus(false);
  std::string_view vocabulary[kVocabulary];
  for (int i = 0; i < kVocabulary; ++i) vocabulary[i] = kWords[i];
  DroppingSayOb f(justify);
  for (auto _ : state) {
    SayMadePieces(f, corpus, vocabulary);
    benchmark::DoNotOptimize(f.bytes_out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * corpus.bytes);
  state.counters["pieces"] = static_cast<double>(corpus.words.size());
  state.counters["text_bytes"] = static_cast<double>(corpus.bytes);
}
BENCHMARK(BM_FormatterWordsMadeEachCall)
    ->ArgNames({"justify"})
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace orato

BENCHMARK_MAIN();
