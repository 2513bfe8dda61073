// A word of megabytes on a long line: the front-end hands it on in parts no longer than a
// long line's part, so that neither its memory nor its work grows with the word, and the
// lines that come out are those of the word handed on whole.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>

#include "orato/orato-fmt/flow_sink.h"
#include "orato/orato-fmt/paragraph_splitter.h"

namespace orato::fmt {
namespace {

constexpr std::size_t kPart = std::size_t{1} << 16;  // the splitter's default

// Hands everything on to the engine, noting the longest text it was given.
class MeasuringSink final : public ParagraphSink {
 public:
  explicit MeasuringSink(ParagraphSink& to) : to_(to) {}
  void Begin(const ParagraphShape& shape) override { to_.Begin(shape); }
  void Text(std::string_view text) override {
    longest = std::max(longest, text.size());
    to_.Text(text);
  }
  void MoreText(std::string_view text) override {
    longest = std::max(longest, text.size());
    to_.MoreText(text);
  }
  void End() override { to_.End(); }
  void Verbatim(std::string_view line) override { to_.Verbatim(line); }

  std::size_t longest = 0;

 private:
  ParagraphSink& to_;
};

struct Formatted {
  std::string out;
  std::size_t longest = 0;
};

Formatted Format(const std::string& input, const FlowSinkSettings& settings, std::size_t long_line,
                 std::size_t read) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  Formatted run;
  {
    OutputBuffer out(fileno(file));
    FlowSink flow(settings, out);
    MeasuringSink sink(flow);
    ParagraphSplitter splitter({}, sink, long_line);
    for (std::size_t at = 0; at < input.size(); at += read) {
      splitter.Take(std::string_view(input).substr(at, read));
    }
    splitter.EndInput();
    EXPECT_TRUE(out.Flush());
    run.longest = sink.longest;
  }
  std::rewind(file);
  char buf[1 << 16];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, file)) > 0;) run.out.append(buf, n);
  std::fclose(file);
  return run;
}

std::string LongWord(int kind, std::size_t bytes) {
  std::mt19937 rng(static_cast<unsigned>(kind));
  static const char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  static const char* const kMixed[] = {"a",
                                       "\xc3\xa9",
                                       "e\xcc\x81",
                                       "\xe6\x97\xa5",
                                       "\x1b[31m",
                                       "\x1b[0m",
                                       "\x1b[30;42m",
                                       "*",
                                       "\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd",
                                       "\x1b]8;;u\x1b\\"};
  std::string w;
  while (w.size() < bytes) {
    if (kind == 0) {
      w += 'x';
    } else if (kind == 1) {
      w += kBase64[rng() % 64];
    } else {
      w += kMixed[rng() % 10];
    }
  }
  return w;
}

TEST(OratoFmtLongWord, HandedOnInBoundedPartsWithTheLinesOfTheWholeWord) {
  for (int kind = 0; kind < 3; ++kind) {
    const std::string input =
        "A few words. Then\n" + LongWord(kind, 8 * kPart) + " and some after.\nNext.\n";
    for (const LongWords long_words : {LongWords::kCut, LongWords::kKeep}) {
      SCOPED_TRACE("word kind " + std::to_string(kind) +
                   (long_words == LongWords::kCut ? ", cut" : ", kept whole"));
      const FlowSinkSettings settings{.width = 70, .long_words = long_words};
      const Formatted whole = Format(input, settings, input.size() + 1, kPart);
      ASSERT_GT(whole.longest, 8 * kPart);  // the reference: the word in one text
      for (const std::size_t read : {kPart, std::size_t{1000}}) {
        const Formatted parts = Format(input, settings, kPart, read);
        EXPECT_LE(parts.longest, kPart);
        EXPECT_TRUE(parts.out == whole.out) << "reads of " << read;
      }
    }
  }
}

}  // namespace
}  // namespace orato::fmt
