// Text beyond ASCII added to the pending line in one walk, with its short ways for runs of
// wide characters and for accented Latin words, beside the plain rule: each run of blanks a
// gap once a character follows it, each run of characters walked cluster by cluster as the
// cluster walker (held to utf8proc elsewhere) gives them, and a gap of no blanks between two
// wide clusters where the first does not open and the second does not close.
#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <vector>

#include "orato/flow/grapheme.h"
#include "orato/flow/pending_line.h"

namespace orato::flow {
namespace {

struct Walked {
  std::size_t columns = 0;
  std::vector<Gap> gaps;
  std::size_t held = 0;
};

// `lift`: the positions before the text less its columns, which every gap carries.
Walked PlainRule(const std::string& text, std::size_t lift, bool wide_breaks) {
  Walked w;
  const auto* const data = reinterpret_cast<const unsigned char*>(text.data());
  bool may_end_after = false;  // the cluster before is wide and opens nothing
  for (std::size_t i = 0; i < text.size();) {
    std::size_t j = i;
    if (text[i] == ' ') {
      while (j < text.size() && text[j] == ' ') ++j;
      if (j == text.size()) {
        w.held = j - i;
        break;
      }
      w.gaps.push_back({i, j - i, w.columns, w.columns + lift});
      w.columns += j - i;
      may_end_after = false;
    } else {
      while (j < text.size() && text[j] != ' ') ++j;
      ClusterWalker walker(data + i, data + j);
      while (!walker.Done()) {
        const auto at = static_cast<std::size_t>(walker.At() - data);
        const Cluster c = walker.Next();
        if (wide_breaks && may_end_after && c.wide && !c.closes) {
          w.gaps.push_back({at, 0, w.columns, w.columns + lift});
        }
        w.columns += c.columns;
        may_end_after = c.wide && !c.opens;
      }
    }
    i = j;
  }
  return w;
}

std::string Describe(std::size_t columns, const std::vector<Gap>& gaps, std::size_t held) {
  std::string s = std::to_string(columns) + " held " + std::to_string(held);
  for (const Gap& g : gaps) {
    s += " " + std::to_string(g.offset) + ":" + std::to_string(g.blanks) + ":" +
         std::to_string(g.column) + ":" + std::to_string(g.position);
  }
  return s;
}

// Words of every kind the short ways meet or must leave alone: ASCII, accented letters at
// both ends of the narrow leads and the two-byte ones beside them, marks after each, runs of
// kana, ideographs and Hangul with kinsoku marks and brackets, jamo, emoji with joiners, skin
// tones and selectors, flags, surrogates and over-long forms, and cut sequences.
const char* const kPieces[] = {
    "a",
    "word",
    "x",
    "\u00c0",
    "\u00e9",
    "\u00ff",
    "\u0100",
    "\u02ff",
    "\u00a9",
    "\u00ad",
    "\u0300",
    "\u0301",
    "\u0370",
    "\u05d0",
    "\u3042",
    "\u65e5",
    "\u672c",
    "\uac00",
    "\ud7a3",
    "\u3002",
    "\u300c",
    "\u300d",
    "\uff08",
    "\uff09",
    "\u30fc",
    "\u1100",
    "\u1161",
    "\u11a8",
    "\u3099",
    "\u200d",
    "\ufe0f",
    "\ufe0e",
    "\U0001F600",
    "\U0001F3FD",
    "\U0001F469",
    "\U0001F1EB",
    "\U0001F1F7",
    "\u2764",
    "\uff61",
    "\u0600",
    "\u0903",
    "\ue000",
    "\xed\xa0\x80",
    "\xe0\x81\x81",
    "\xe0\xa4\x85",
    "\xe6\x97",
    "\xc3",
    "\x80",
    "\xff",
    "\xf0\x9f\x98",
    "#",
    "1",
    "\u20e3",
    "\u4e00\u4e01\u4e02",
};

TEST(AddTextTest, OneWalkAddsWhatThePlainRuleFinds) {
  std::mt19937 rng(17);
  const auto pick = [&](std::size_t lo, std::size_t hi) {
    return std::uniform_int_distribution<std::size_t>(lo, hi)(rng);
  };
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    const std::size_t pieces = round % 4 == 0 ? pick(0, 120) : pick(0, 12);
    const std::size_t blank_in_8 = pick(0, 4);
    for (std::size_t i = 0; i < pieces; ++i) {
      text += kPieces[pick(0, std::size(kPieces) - 1)];
      if (pick(0, 7) < blank_in_8) text.append(pick(1, 3), ' ');
    }
    if (pick(0, 3) == 0) text.insert(0, pick(1, 3), ' ');
    const bool wide_breaks = pick(0, 4) != 0;
    // Behind a piece's start, and now and then behind a word and a blank of its own, so
    // that the walk's blocks read back into bytes before it.
    const std::string before = pick(0, 2) == 0 ? std::string(pick(1, 40), 'b') : "";
    PendingLine line;
    std::size_t held = 0;
    if (!before.empty()) {
      line.AddAsciiText(before.data(), before.size(), held);
      line.AddBlanks(1);
    }
    const std::size_t shift = line.Bytes().size();
    line.BeginPiece();
    const std::size_t lift = line.Positions() - line.Columns();
    const std::size_t gaps_before = line.Gaps().size();
    // In one call, or cut at a blank into two, the held blanks carried between.
    const std::size_t cut = text.find(' ', pick(0, text.size()));
    if (cut == std::string::npos || pick(0, 1) == 0) {
      line.AddText(text.data(), text.size(), held, wide_breaks);
    } else {
      line.AddText(text.data(), cut, held, wide_breaks);
      line.AddText(text.data() + cut, text.size() - cut, held, wide_breaks);
    }
    const Walked want = PlainRule(text, lift, wide_breaks);
    std::vector<Gap> gaps(line.Gaps().begin() + static_cast<std::ptrdiff_t>(gaps_before),
                          line.Gaps().end());
    for (Gap& g : gaps) {
      g.offset -= shift;
      g.column -= shift;
      g.position -= shift;
    }
    ASSERT_EQ(Describe(line.Columns() - shift, gaps, held),
              Describe(want.columns, want.gaps, want.held))
        << ::testing::PrintToString(text);
    ASSERT_EQ(line.Bytes().substr(shift), text.substr(0, text.size() - want.held));
  }
}

}  // namespace
}  // namespace orato::flow
