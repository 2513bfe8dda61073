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

// The lines of says, the one at `parted` cut before each byte that `cuts` holds: Say of its
// first part, SayMore of the others.
std::vector<std::string> LinesInParts(const FlowOptions& options,
                                      const std::vector<std::string>& says, std::size_t parted,
                                      const std::vector<std::size_t>& cuts) {
  std::vector<std::string> lines;
  {
    Flow flow([&lines](std::string_view line) { lines.emplace_back(line); }, options);
    for (std::size_t i = 0; i < says.size(); ++i) {
      const std::string_view text = says[i];
      if (i != parted) {
        flow.Say(text);
        continue;
      }
      std::size_t from = 0;
      for (const std::size_t cut : cuts) {
        if (from == 0) {
          flow.Say(text.substr(0, cut));
        } else {
          flow.SayMore(text.substr(from, cut - from));
        }
        from = cut;
      }
      if (from == 0) {
        flow.Say(text);
      } else {
        flow.SayMore(text.substr(from));
      }
    }
    flow.Flush();
  }
  return lines;
}

// Cut anywhere, inside code points too: a part that ends inside one leaves it open for the
// next, which may finish it, join it to the cluster before or make that cluster wide.
TEST(FlowSayMore, AWordCutAtAnyByteIsTheWordSaidAtOnce) {
  const std::vector<std::vector<std::string>> texts = {
      // CJK, with closing and opening punctuation that no line may begin or end with.
      {"x",
       "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x80\x82\xe3\x80\x8c\xe5\xbc\x95\xe3\x80\x8d"
       "\xe3\x81\xa7\xe3\x81\x99",
       "y"},
      // Accented Latin and combining marks, one or two after a letter.
      {"a", "caf\xc3\xa9na\xc3\xafve\xcc\x81\xcc\x81\xc3\x85ngstr\xc3\xb6m\xcc\x81", "b"},
      // Narrow ones made wide by a later code point, between wide ones: "#" and U+FE0F, a
      // keycap, and a letter with U+FE0F.
      {"a",
       "\xe6\x97\xa5#\xef\xb8\x8f\xe6\x9c\xac#\xef\xb8\x8f\xe2\x83\xa3\xe8\xaa\x9e"
       "e\xef\xb8\x8f"
       "\xe6\x97\xa5",
       "b"},
      // ZWJ emoji, a skin tone, flags and a third indicator alone.
      {"a",
       "\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa9\xe2\x80\x8d\xf0\x9f\x91\xa7\xf0\x9f\x91\x8d"
       "\xf0\x9f\x8f\xbd\xf0\x9f\x87\xab\xf0\x9f\x87\xb7\xf0\x9f\x87\xa9\xe6\x97\xa5",
       "b"},
      // Bytes that are no UTF-8: a lead cut short by ASCII, by another lead and by the end,
      // a surrogate, a code point past the last, an over-long form, a stray continuation.
      {"a",
       "\xe6\x97x\xe6\xe6\x97\xa5\xed\xa0\x80\xf4\x90\x80\x80\xe0\x80\xaf\xa5\xc3(\xff"
       "\xe6\x9c",
       "b"},
      // The same, ending a part of ASCII words and a wide character cut short.
      {"one two", "\xe6\x97\xa5\xe6\x9c", "three"},
  };
  for (const LongWords long_words : {LongWords::kCut, LongWords::kKeep}) {
    for (const bool cjk_breaks : {true, false}) {
      for (const bool justify : {false, true}) {
        for (const std::size_t width : {3u, 4u, 7u, 12u}) {
          const FlowOptions options{.width = width,
                                    .justify = justify,
                                    .long_words = long_words,
                                    .cjk_breaks = cjk_breaks};
          for (const auto& says : texts) {
            const auto whole = LinesInParts(options, says, 1, {});
            const std::size_t size = says[1].size();
            std::vector<std::size_t> every_byte;
            for (std::size_t cut = 1; cut < size; ++cut) {
              SCOPED_TRACE(testing::Message()
                           << says[1] << " cut at " << cut << ", width " << width
                           << (justify ? ", justified" : "") << (cjk_breaks ? ", CJK breaks" : ""));
              EXPECT_EQ(LinesInParts(options, says, 1, {cut}), whole);
              every_byte.push_back(cut);
            }
            SCOPED_TRACE(testing::Message()
                         << says[1] << " a byte at a time, width " << width
                         << (justify ? ", justified" : "") << (cjk_breaks ? ", CJK breaks" : ""));
            EXPECT_EQ(LinesInParts(options, says, 1, every_byte), whole);
          }
        }
      }
    }
  }
}

// What ends the piece or its cluster, before the next part could finish a code point cut
// short, leaves its bytes a column each, as bytes that are no UTF-8: lines as of ASCII
// letters in their place.
TEST(FlowSayMore, ACodePointLeftUnfinishedIsBytesOfAColumnEach) {
  using Calls = void (*)(Flow&);
  struct Case {
    const char* name;
    Calls calls;
  };
  // "\xe6\x97" stands for "QZ" and "\xa5" for "J".
  const Case cases[] = {
      {"Say with a join",
       [](Flow& f) {
         f.Say(
             "\xa5"
             "b");
       }},
      {"SayLn", [](Flow& f) { f.SayLn("\xa5"); }},
      {"Flush",
       [](Flow& f) {
         f.Flush();
         f.SayMore("\xa5");
       }},
      {"SayAttr", [](Flow& f) { f.SayAttr("\xa5", Style::Fg(Colour::kRed)); }},
      {"an escape",
       [](Flow& f) {
         f.SayMore(
             "\x1b[1m\xa5"
             "b");
       }},
      {"a control",
       [](Flow& f) {
         f.SayMore(
             "\x07\xa5"
             "b");
       }},
      {"a blank", [](Flow& f) { f.SayMore(" \xa5"); }},
      {"ASCII", [](Flow& f) { f.SayMore("b\xa5"); }},
  };
  const auto run = [](const FlowOptions& options, bool ascii, Calls calls) {
    std::string all;
    {
      Flow flow([&all](std::string_view line) { (all += line) += '\n'; }, options);
      flow.Say("a");
      flow.Say(ascii ? "cQZ" : "c\xe6\x97");
      calls(flow);
      flow.Say("d");
    }
    return all;
  };
  for (const Case& c : cases) {
    for (const std::size_t width : {3u, 4u, 5u, 6u}) {
      const FlowOptions options{.width = width, .colour = false};
      std::string expected = run(options, true, c.calls);
      // The ASCII run has the same bytes in place of the two.
      std::string got = run(options, false, c.calls);
      for (std::size_t at; (at = got.find("\xe6\x97")) != std::string::npos;)
        got.replace(at, 2, "QZ");
      for (std::size_t at; (at = got.find('\xa5')) != std::string::npos;) got.replace(at, 1, "J");
      for (std::size_t at; (at = expected.find('\xa5')) != std::string::npos;) {
        expected.replace(at, 1, "J");
      }
      EXPECT_EQ(got, expected) << c.name << ", width " << width;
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
