// On ASCII text without codes, a Flow with the classic settings writes the lines that the
// classic formatter writes to a stream, for generated calls from the same starting
// direction. The pieces stay short, so that the classic 255-byte buffer never cuts one.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "orato/formatter/say_ob.h"
#include "orato/formatter/stream_say_ob.h"
#include "tests/flow/flow_capture.h"

namespace orato::testing {
namespace {

struct Case {
  std::size_t width;
  std::size_t indent;
  bool justify;
  std::vector<Call> calls;
};

std::string RandomPiece(std::mt19937& rng, std::size_t width) {
  static const char* const kWords[] = {"a",     "to",  "the", "word",  "end.",  "Yes!",  "why?",
                                       "list;", "so:", "x,",  "@NEW",  "@new",  "quite", "Hello",
                                       "wide",  "it",  "b.",  "(see)", "again", "done."};
  std::string s;
  const int kind = std::uniform_int_distribution<int>(0, 19)(rng);
  if (kind == 0) return "";
  if (kind == 1) return std::string(std::uniform_int_distribution<int>(1, 6)(rng), ' ');
  if (kind == 2) {
    // A word as wide as the line or wider, which is cut hard.
    const auto n = std::uniform_int_distribution<std::size_t>(width, width + 8)(rng);
    for (std::size_t i = 0; i < n && i < 40; ++i) s += static_cast<char>('a' + i % 26);
    return s;
  }
  const int words = std::uniform_int_distribution<int>(1, 6)(rng);
  if (std::uniform_int_distribution<int>(0, 5)(rng) == 0) {
    s.append(std::uniform_int_distribution<int>(1, 7)(rng), ' ');
  }
  for (int w = 0; w < words; ++w) {
    if (w > 0) s.append(std::uniform_int_distribution<int>(1, 3)(rng) == 3 ? 2 : 1, ' ');
    s += kWords[std::uniform_int_distribution<int>(0, 19)(rng)];
  }
  if (std::uniform_int_distribution<int>(0, 5)(rng) == 0) s += "   ";
  return s.substr(0, 40);
}

Case RandomCase(std::mt19937& rng) {
  Case c;
  c.width = std::uniform_int_distribution<std::size_t>(1, 60)(rng);
  c.indent = std::uniform_int_distribution<std::size_t>(0, 4)(rng);
  c.justify = std::uniform_int_distribution<int>(0, 1)(rng) == 1;
  const int calls = std::uniform_int_distribution<int>(1, 40)(rng);
  for (int i = 0; i < calls; ++i) {
    const int v = std::uniform_int_distribution<int>(0, 9)(rng);
    const Call::Verb verb = v < 7 ? Call::kSay : v < 9 ? Call::kSayLn : Call::kSayPara;
    c.calls.push_back({verb, RandomPiece(rng, c.width)});
  }
  c.calls.push_back({Call::kSayLn, ""});
  return c;
}

std::vector<std::string> ClassicLines(const Case& c) {
  std::ostringstream out;
  StreamSayOb classic(out, AttrOutput::kPlain);
  classic.SetParams(static_cast<std::uint8_t>(c.indent + 1), static_cast<std::uint8_t>(c.width),
                    0x07, c.justify);
  ForwardPass = false;
  for (const Call& call : c.calls) {
    const Text t{std::string_view(call.text)};
    if (call.verb == Call::kSay) classic.Say(t);
    if (call.verb == Call::kSayLn) classic.SayLn(t);
    if (call.verb == Call::kSayPara) classic.SayPara(t);
  }
  std::vector<std::string> lines;
  std::istringstream in(out.str());
  for (std::string line; std::getline(in, line);) {
    // The engine's lines carry no trailing blanks; the classic ones may (a last line that
    // ends in a code behind its join blanks).
    while (!line.empty() && line.back() == ' ') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

// The classic flush stops once the pending bytes are within the effective width measured
// with the codes of the line that just left, so a last line can pass the width there.
bool ClassicLineTooWide(const Case& c, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) {
    if (line.size() > c.indent + c.width) return true;
  }
  return false;
}

TEST(EquivalenceTest, FlowWritesTheClassicLinesForGeneratedCalls) {
  std::mt19937 rng(20261224);
  constexpr int kCases = 5000;
  int compared = 0;
  for (int i = 0; i < kCases; ++i) {
    const Case c = RandomCase(rng);
    const std::vector<std::string> classic = ClassicLines(c);
    if (ClassicLineTooWide(c, classic)) continue;
    ++compared;
    const auto lines =
        FlowLines({.width = c.width, .indent = c.indent, .justify = c.justify}, c.calls);
    if (lines != classic) {
      std::string calls;
      for (const Call& call : c.calls) {
        calls += std::string(call.verb == Call::kSay     ? "Say"
                             : call.verb == Call::kSayLn ? "SayLn"
                                                         : "SayPara") +
                 "(\"" + call.text + "\")\n";
      }
      ADD_FAILURE() << "case " << i << ", width " << c.width << ", indent " << c.indent
                    << ", justify " << c.justify << "\n"
                    << calls;
      ASSERT_EQ(lines, classic);
    }
  }
  // Too wide a classic line comes only at small widths with long words: most cases count.
  EXPECT_GT(compared, kCases * 8 / 10);
}

// Runs that a line writer takes a block at a time, and more: words of 15 to 40 bytes, and
// blanks inside a piece that justification widens by more than a block.
TEST(EquivalenceTest, LongWordsAndWideGapsAsTheClassicLines) {
  const std::string wide(20, ' ');
  const std::string word = "abcdefghijklmnopqrstu";  // 21 bytes
  const std::vector<std::vector<Call>> texts = {
      {{Call::kSay, "a" + wide + "b" + wide + "c"},
       {Call::kSay, "then some words to fill"},
       {Call::kSay, "a line or two of it," + std::string(33, ' ') + "and a few more."},
       {Call::kSayLn, ""}},
      {{Call::kSay, word + " " + word + "x " + word + "xyz"},
       {Call::kSay, "and short ones too"},
       {Call::kSay, word.substr(0, 15) + wide + word.substr(0, 16) + " " + word + word},
       {Call::kSayLn, "end."}},
  };
  for (const std::vector<Call>& calls : texts) {
    for (const std::size_t width : {30, 41, 47, 60, 77}) {
      for (const bool justify : {false, true}) {
        const Case c{width, 2, justify, calls};
        const std::vector<std::string> classic = ClassicLines(c);
        ASSERT_FALSE(ClassicLineTooWide(c, classic));
        EXPECT_EQ(FlowLines({.width = width, .indent = 2, .justify = justify}, calls), classic)
            << "width " << width << ", justify " << justify;
      }
    }
  }
}

}  // namespace
}  // namespace orato::testing
