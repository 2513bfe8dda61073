// A word said in parts with SayMore comes out as the same word said at once, wherever the
// parts are cut: between characters, inside a cluster, before and after escape sequences.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orato/flow/flow.h"

namespace orato {
namespace {

std::vector<std::string> Lines(const FlowOptions& options, const std::vector<std::string>& says,
                               std::size_t cut) {
  std::vector<std::string> lines;
  {
    Flow flow([&lines](std::string_view line) { lines.emplace_back(line); }, options);
    for (std::size_t i = 0; i < says.size(); ++i) {
      const std::string& text = says[i];
      if (i != 1 || cut == 0 || cut >= text.size()) {
        flow.Say(text);
        continue;
      }
      flow.Say(std::string_view(text).substr(0, cut));
      flow.SayMore(std::string_view(text).substr(cut));
    }
    flow.Flush();
  }
  return lines;
}

TEST(FlowSayMore, AWordInTwoPartsIsTheWordSaidAtOnce) {
  const std::vector<std::vector<std::string>> texts = {
      {"before", std::string(300, 'x') + ".", "after"},
      {"a",
       "caf\xc3\xa9"
       "e\xcc\x81"
       "e\xcc\x81\xcc\x81"
       "d\xc3\xa9j\xc3\xa0"
       "end."},
      {"\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae\xe6\x97\xa5\xe6\x9c\xac", "x"},
      {"\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd\xf0\x9f\x87\xab\xf0\x9f\x87\xb7zz", "y"},
      {"pre", "ab\x1b[31mcd\x1b[0mef\x1b]8;;u\x1b\\gh\x1b]8;;\x1b\\ij", "post"},
      {"a  b", "co\x1b[1mlou\x1b[0mred:", "next"},
  };
  for (const LongWords long_words : {LongWords::kCut, LongWords::kKeep}) {
    for (const std::size_t width : {3u, 7u, 20u}) {
      FlowOptions options{.width = width, .justify = true, .long_words = long_words};
      options.markers = false;
      for (const auto& says : texts) {
        const auto whole = Lines(options, says, 0);
        const std::string& word = says[1];
        bool in_escape = false;
        for (std::size_t cut = 1; cut < word.size(); ++cut) {
          // Between characters and outside escape sequences, as orato-fmt cuts.
          if (word[cut - 1] == '\x1b') in_escape = true;
          if (in_escape && (word[cut - 1] == 'm' || word[cut - 1] == '\\')) in_escape = false;
          if (in_escape || (static_cast<unsigned char>(word[cut]) & 0xC0) == 0x80) continue;
          SCOPED_TRACE(word + " cut at " + std::to_string(cut) + ", width " +
                       std::to_string(width));
          EXPECT_EQ(Lines(options, says, cut), whole);
        }
      }
    }
  }
}

TEST(FlowSayMore, WithNothingPendingItIsSay) {
  std::vector<std::string> a, b;
  {
    Flow flow([&a](std::string_view line) { a.emplace_back(line); }, {.width = 10});
    flow.SayMore("one two");
    flow.Say("three");
  }
  {
    Flow flow([&b](std::string_view line) { b.emplace_back(line); }, {.width = 10});
    flow.Say("one two");
    flow.Say("three");
  }
  EXPECT_EQ(a, b);
}

}  // namespace
}  // namespace orato
