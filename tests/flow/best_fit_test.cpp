// Best-fit breaking: the breaks it writes cost what the plain quadratic rule finds least,
// and through Flow its lines keep the width, the words and their order, cut only words
// wider than the line, end between wide characters where they may, and stream a long
// paragraph out before it ends.
#include "orato/flow/best_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "orato/flow/grapheme.h"
#include "tests/flow/best_fit_reference.h"
#include "tests/flow/flow_capture.h"

namespace orato::testing {
namespace {

using flow::BestFitBreaker;
using flow::PendingLine;
using flow::Split;

const char* const kWide[] = {"日本語", "かな", "漢字", "한국"};

std::string Letters(std::mt19937& rng, std::size_t length) {
  std::string word;
  for (std::size_t i = 0; i < length; ++i) {
    word += static_cast<char>('a' + std::uniform_int_distribution<int>(0, 25)(rng));
  }
  return word;
}

// Words of one to eight letters, a few wider than the line, runs of wide characters, one
// or two blanks between them.
std::vector<std::string> Words(std::mt19937& rng, std::size_t width, int count) {
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) {
    const int kind = std::uniform_int_distribution<int>(0, 19)(rng);
    if (kind == 0) {
      words.push_back(
          Letters(rng, width + std::uniform_int_distribution<std::size_t>(1, 2 * width)(rng)));
    } else if (kind <= 2) {
      std::string run;
      const int pieces = std::uniform_int_distribution<int>(1, 4)(rng);
      for (int p = 0; p < pieces; ++p) run += kWide[std::uniform_int_distribution<int>(0, 3)(rng)];
      words.push_back(run);
    } else {
      words.push_back(Letters(rng, std::uniform_int_distribution<std::size_t>(1, 8)(rng)));
    }
  }
  return words;
}

PendingLine Paragraph(std::mt19937& rng, const std::vector<std::string>& words, bool indent) {
  PendingLine p;
  if (indent) p.AddBlanks(5);
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) p.AddBlanks(std::uniform_int_distribution<std::size_t>(1, 5)(rng) == 1 ? 2 : 1);
    // Now and then a second run of blanks right behind, as a piece of blanks leaves.
    if (i > 0 && std::uniform_int_distribution<int>(0, 15)(rng) == 0) {
      p.AddBlanks(std::uniform_int_distribution<std::size_t>(1, 6)(rng));
    }
    const std::string& w = words[i];
    p.AddGlyphs(w.data(), w.size(), static_cast<unsigned char>(w[0]) < 0x80, true);
  }
  return p;
}

// The gaps among the first `gaps` of p that stand inside its first line, and their blanks.
struct Inner {
  std::size_t gaps = 0;
  std::size_t blanks = 0;
};
Inner InnerGaps(const PendingLine& p, std::size_t gaps) {
  Inner inner;
  for (std::size_t k = 0; k < gaps; ++k) {
    if (p.Gaps()[k].column == 0) continue;
    ++inner.gaps;
    inner.blanks += p.Gaps()[k].blanks;
  }
  return inner;
}

// Breaks the paragraph as Flow does at its end and sums the badness of the lines written.
double WrittenBadness(PendingLine p, std::size_t width, LongWords long_words, std::string& why) {
  BestFitBreaker breaker(long_words);
  const flow::LineBadness badness(width);
  double total = 0;
  while (p.Columns() > width) {
    const auto split = breaker.FirstLine(p, width, true);
    if (!split) break;
    const auto gaps = p.Gaps();
    // A cut that takes a character wider than the line whole may end where a gap
    // between wide characters begins: it is told by its width.
    const bool at_gap = split->line_gaps < gaps.size() &&
                        gaps[split->line_gaps].offset == split->line_end &&
                        split->rest == gaps[split->line_gaps].End() &&
                        (split->line_columns <= width || long_words == LongWords::kKeep);
    const std::string_view text = p.Bytes().substr(0, split->line_end);
    const auto* begin = reinterpret_cast<const unsigned char*>(text.data());
    const bool one_character =
        !text.empty() && flow::NextCluster(begin, begin + text.size()).bytes == text.size();
    if (split->line_columns > width && !one_character &&
        (long_words == LongWords::kCut || !at_gap)) {
      why += "line of " + std::to_string(split->line_columns) + " columns; ";
    }
    // Only the greedy rule's empty line in front of a word too wide for the indent.
    const bool indent_line =
        split->line_gaps == 0 && !gaps.empty() && gaps[0].column == 0 && gaps[0].blanks > 0;
    if (split->line_columns == 0 && !indent_line) why += "empty line; ";
    const Inner inner = InnerGaps(p, split->line_gaps);
    total += at_gap ? badness(split->line_columns, inner.gaps, inner.blanks, false)
                    : badness(split->line_columns, 0, 0, false) + badness.Cut();
    p.Drop(*split);
  }
  if (long_words == LongWords::kCut && p.Columns() > width) why += "last line too wide; ";
  const Inner inner = InnerGaps(p, p.Gaps().size());
  return total + badness(p.Columns(), inner.gaps, inner.blanks, true);
}

TEST(BestFitTest, WritesBreaksOfTheLeastBadnessTheQuadraticRuleFinds) {
  std::mt19937 rng(15);
  for (int round = 0; round < 3000; ++round) {
    const std::size_t width = std::uniform_int_distribution<std::size_t>(1, 40)(rng);
    const auto long_words = round % 2 == 0 ? LongWords::kCut : LongWords::kKeep;
    const auto words = Words(rng, width, std::uniform_int_distribution<int>(1, 60)(rng));
    const PendingLine p = Paragraph(rng, words, round % 3 == 0);
    std::string why;
    const double written = WrittenBadness(p, width, long_words, why);
    const double least = ReferenceBestBadness(p, width, long_words);
    ASSERT_EQ(written, least) << "round " << round << ", width " << width << ": " << p.Bytes()
                              << "\n"
                              << why;
    ASSERT_EQ(why, "") << "round " << round << ", width " << width << ": " << p.Bytes();
  }
}

// The breaker weighs the lines that fit by the short ways; each gives the plain figure,
// and the floor it stops by lies below it: on both sides of the table's edge, with gaps
// of two, with more gaps than blanks (breaks between wide characters).
TEST(BestFitTest, LineFiguresOfTheShortWaysAreThePlainOnes) {
  for (const std::size_t width : {1, 2, 7, 40, 70, 127, 128, 129, 300}) {
    const flow::LineBadness badness(width);
    for (std::size_t slack = 0; slack <= width; ++slack) {
      for (std::size_t blanks = 0; blanks <= std::min<std::size_t>(width, 130); ++blanks) {
        // Blanks stand in gaps: none without one. Every count of them for a few blanks,
        // a sample for more.
        for (std::size_t gaps = blanks > 0 ? 1 : 0; gaps <= blanks + 2;
             gaps = blanks <= 8 || gaps + 1 >= blanks - 1 ? gaps + 1
                    : gaps < blanks / 2                   ? blanks / 2
                                                          : blanks - 1) {
          const double plain = badness(width - slack, gaps, blanks, false);
          const auto where = "width " + std::to_string(width) + ", slack " + std::to_string(slack) +
                             ", " + std::to_string(gaps) + " gaps, " + std::to_string(blanks) +
                             " blanks";
          if (flow::LineBadness::IsTight(slack, blanks)) {
            ASSERT_EQ(badness.Tight(slack, gaps, blanks), plain) << where;
          } else if (blanks < 2) {
            ASSERT_EQ(badness.Unwidened(slack), plain) << where;
          } else {
            ASSERT_EQ(badness.Loose(slack, gaps, blanks), plain) << where;
            ASSERT_LE(badness.WidenedFloor(slack, blanks), plain) << where;
          }
        }
      }
    }
  }
}

std::vector<std::string> Tokens(std::string_view line) {
  std::vector<std::string> tokens;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(' ', at)) != std::string_view::npos) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    tokens.emplace_back(line.substr(at, end - at));
    at = end;
  }
  return tokens;
}

bool Wide(std::string_view text, bool last_cluster) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* const end = p + text.size();
  flow::Cluster c;
  while (p < end) {
    c = flow::NextCluster(p, end);
    if (!last_cluster) return c.wide;
    p += c.bytes;
  }
  return c.wide;
}

TEST(BestFitTest, FlowKeepsWidthWordsAndOrderAndCutsOnlyWordsWiderThanTheLine) {
  std::mt19937 rng(1515);
  for (int round = 0; round < 1500; ++round) {
    const std::size_t width = std::uniform_int_distribution<std::size_t>(4, 40)(rng);
    const FlowOptions options{.width = width,
                              .justify = round % 2 == 0,
                              .long_words = round % 4 < 2 ? LongWords::kCut : LongWords::kKeep,
                              .fit = Fit::kBest,
                              .markers = false};
    const auto words = Words(rng, width, std::uniform_int_distribution<int>(1, 80)(rng));
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : " ") + w;
    const auto lines = FlowLines(options, {{Call::kSayLn, text}});
    const std::string context =
        "round " + std::to_string(round) + ", width " + std::to_string(width) + ": " + text;

    std::size_t word = 0;
    std::string rest = words[0];
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const auto tokens = Tokens(lines[i]);
      const bool alone = tokens.size() == 1;
      if (Columns(lines[i]) > width) {
        EXPECT_TRUE(options.long_words == LongWords::kKeep && alone && tokens[0] == rest &&
                    Columns(rest) > width)
            << context << "\nline " << lines[i];
      }
      for (std::size_t t = 0; t < tokens.size(); ++t) {
        ASSERT_LT(word, words.size()) << context;
        ASSERT_EQ(rest.compare(0, tokens[t].size(), tokens[t]), 0)
            << context << "\nline " << lines[i] << "\nexpected " << rest;
        if (tokens[t] == rest) {
          if (++word < words.size()) rest = words[word];
          continue;
        }
        // A word goes on after the line's end: between two wide characters, or cut, when
        // wider than the line, from the line's start.
        ASSERT_EQ(t + 1, tokens.size()) << context << "\nline " << lines[i];
        const std::string after = rest.substr(tokens[t].size());
        const bool between_wide = Wide(tokens[t], true) && Wide(after, false);
        const bool cut = options.long_words == LongWords::kCut && t == 0 && Columns(rest) > width;
        EXPECT_TRUE(between_wide || cut) << context << "\nline " << lines[i];
        rest = after;
      }
    }
    EXPECT_EQ(word, words.size()) << context;
    // The last line is left as the words came.
    EXPECT_EQ(lines.back().find("  "), std::string::npos) << context;
  }
}

// Where a line holds less than a wide character, every break is forced: best fit writes
// what the greedy rule does, a cut character on each line and no line of blanks. A
// prepended character after the wide one is left as a rest of no width by its cut.
TEST(BestFitTest, LinesNarrowerThanAWideCharacterBreakAsTheGreedyRule) {
  for (const char* text : {"日 本 x", "日本 語 ab", "x 日  y", "日", "\U0001F469\u0601  ul",
                           "日\u0601   ul", "日\u0601"}) {
    const auto greedy = FlowLines({.width = 1, .markers = false}, {{Call::kSayLn, text}});
    const auto best =
        FlowLines({.width = 1, .fit = Fit::kBest, .markers = false}, {{Call::kSayLn, text}});
    EXPECT_EQ(best, greedy) << text;
    for (const std::string& line : best) {
      EXPECT_FALSE(!line.empty() && line.find_first_not_of(' ') == std::string::npos) << text;
    }
  }
}

// A text that the greedy rule breaks with loose lines and best fit evenly, in fewer lines.
TEST(BestFitTest, EvensOutWhatTheGreedyRuleLeavesLoose) {
  const std::string text =
      "aaa bb cc ddddd eeeeee ffff gg hhhhh i jjj kkkk lll mmmmm nnn oo pppppp qq rrr ss tttt";
  const auto greedy = FlowLines({.width = 20, .justify = true}, {{Call::kSayLn, text}});
  const auto best =
      FlowLines({.width = 20, .justify = true, .fit = Fit::kBest}, {{Call::kSayLn, text}});
  EXPECT_EQ(greedy[1], "eeeeee     ffff   gg");
  EXPECT_EQ(greedy.size(), 6u);
  EXPECT_EQ(best,
            (std::vector<std::string>{"aaa   bb   cc  ddddd", "eeeeee ffff gg hhhhh",
                                      "i jjj kkkk lll mmmmm", "nnn oo pppppp qq rrr", "ss tttt"}));
}

// Japanese with Latin words: lines with more breaks than blanks (between wide characters)
// cost as any other, so best fit needs no more lines than the greedy rule (their cost once
// wrapped past the largest count, and lines were added to avoid them).
TEST(BestFitTest, MixedWideAndLatinTextTakesNoMoreLinesThanTheGreedyRule) {
  const char* const words[] = {"日本語", "の",       "テキスト", "abc", "です。",
                               "de",     "漢字かな", "f",        "g",   "混じり文"};
  std::string text;
  std::minstd_rand random(7);
  for (int i = 0; i < 200; ++i) {
    text += words[random() % std::size(words)];
    if (random() % 3 != 0) text += ' ';
  }
  for (const std::size_t width : {12, 20, 31}) {
    const auto greedy = FlowLines({.width = width, .justify = true}, {{Call::kSayLn, text}});
    const auto best =
        FlowLines({.width = width, .justify = true, .fit = Fit::kBest}, {{Call::kSayLn, text}});
    EXPECT_LE(best.size(), greedy.size()) << "width " << width;
  }
}

// Breaks what is pending as Flow does, the paragraph's end when told: the columns of
// each line written.
void BreakPending(BestFitBreaker& breaker, PendingLine& p, std::size_t width, bool ends,
                  std::vector<std::size_t>& lines) {
  while (p.Columns() > width) {
    const auto split = breaker.FirstLine(p, width, ends);
    if (!split || split->rest == 0) return;
    lines.push_back(split->line_columns);
    p.Drop(*split);
  }
}

// A word wider than the line is cut as it comes, held no longer than its last two lines,
// however long it grows (held whole, each cut moved all of it: time grew as its square);
// its lines and their badness are those of the whole text broken at its end.
TEST(BestFitTest, CutsAWordWiderThanTheLineAsItComes) {
  const std::size_t width = 30;
  const std::string chunk(50, 'x');
  for (const char* tail : {"", "ab cd efg hi jklm no pqr s tu vwx yz"}) {
    BestFitBreaker streamed(LongWords::kCut);
    PendingLine p;
    PendingLine whole;
    std::vector<std::size_t> lines;
    std::size_t held = 0;
    for (int i = 0; i < 4000; ++i) {
      p.AddGlyphs(chunk.data(), chunk.size(), true, true);
      whole.AddGlyphs(chunk.data(), chunk.size(), true, true);
      BreakPending(streamed, p, width, false, lines);
      held = std::max(held, p.Bytes().size());
    }
    EXPECT_LE(held, 2 * width + chunk.size()) << tail;
    for (const std::string& word : Tokens(tail)) {
      p.AddBlanks(1);
      whole.AddBlanks(1);
      p.AddGlyphs(word.data(), word.size(), true, true);
      whole.AddGlyphs(word.data(), word.size(), true, true);
      BreakPending(streamed, p, width, false, lines);
    }
    BreakPending(streamed, p, width, true, lines);

    BestFitBreaker at_end(LongWords::kCut);
    std::vector<std::size_t> whole_lines;
    BreakPending(at_end, whole, width, true, whole_lines);
    EXPECT_EQ(lines, whole_lines) << tail;
    EXPECT_EQ(streamed.PlannedBadness(), at_end.PlannedBadness()) << tail;
  }
}

// A paragraph far longer than the window goes out as it comes, a window at most held back.
TEST(BestFitTest, StreamsALongParagraph) {
  std::size_t lines = 0;
  std::size_t too_wide = 0;
  const std::size_t width = 60;
  std::mt19937 rng(3);
  {
    Flow flow(
        [&](std::string_view line) {
          ++lines;
          too_wide += Columns(line) > width;
        },
        {.width = width, .justify = true, .fit = Fit::kBest, .markers = false});
    std::size_t bytes = 0;
    while (bytes < (std::size_t{1} << 20)) {
      const std::string word = Letters(rng, std::uniform_int_distribution<std::size_t>(1, 9)(rng));
      flow.Say(word);
      bytes += word.size() + 1;
    }
    const std::size_t before_end = lines;
    flow.Flush();
    EXPECT_GT(before_end, 0u);
    EXPECT_LE(lines - before_end, BestFitBreaker::kWindowLines + 1);
  }
  EXPECT_GT(lines, (std::size_t{1} << 20) / width);
  EXPECT_EQ(too_wide, 0u);
}

}  // namespace
}  // namespace orato::testing
