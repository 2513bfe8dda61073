// Orato's rules as Flow keeps them, in display columns: joins, breaks, paragraphs and the
// justification passes, and the options that change them.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/flow/flow_capture.h"

namespace orato::testing {
namespace {

using Lines = std::vector<std::string>;

Call Say(std::string t) {
  return {Call::kSay, std::move(t)};
}
Call SayLn(std::string t = "") {
  return {Call::kSayLn, std::move(t)};
}
Call SayPara(std::string t) {
  return {Call::kSayPara, std::move(t)};
}

struct RuleCase {
  const char* name;
  FlowOptions options;
  std::vector<Call> calls;
  Lines expected;
};

class RulesTest : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RulesTest, WritesTheLines) {
  const RuleCase& c = GetParam();
  EXPECT_EQ(FlowLines(c.options, c.calls), c.expected);
}

const RuleCase kRuleCases[] = {
    {"TwoBlanksAfterASentenceEnd",
     {.width = 20},
     {Say("Hello."), Say("World"), SayLn()},
     {"Hello.  World"}},
    {"OneBlankWithSentencesOne",
     {.width = 20, .sentence_spacing = SentenceSpacing::kOne},
     {Say("Hello."), Say("World"), SayLn()},
     {"Hello. World"}},
    {"AWordEndingInTheLastColumnMovesOn",
     {.width = 10},
     {Say("aaaa bbbbb ccc")},
     {"aaaa", "bbbbb ccc"}},
    // The classic rule: the closing join, though it fills the line, is no text, so the
    // pending text stays the last line.
    {"AnEmptySayLnAfterALineThatTheJoinFillsAddsNoBlankLine",
     {.width = 10},
     {Say("aaaa bbbbb ccc"), SayLn()},
     {"aaaa", "bbbbb ccc"}},
    {"AWordWiderThanTheLineIsCut",
     {.width = 10},
     {Say("abcdefghijklmnopqrstuvwxyz"), SayLn()},
     {"abcdefghij", "klmnopqrst", "uvwxyz"}},
    {"KeptLongWordsStandAlone",
     {.width = 10, .long_words = LongWords::kKeep},
     {Say("ab abcdefghijklmnop cd"), SayLn()},
     {"ab", "abcdefghijklmnop", "cd"}},
    {"SayLnOfNothingIsABlankLine", {.width = 10}, {SayLn()}, {""}},
    {"SayParaEndsTheParagraphWithoutABlankLine",
     {.width = 30},
     {Say("two words"), SayPara("further words")},
     {"two words", "     further words"}},
    {"SayLnThenSayParaLeavesABlankLine",
     {.width = 30},
     {SayLn("two words"), SayPara("   further words")},
     {"two words", "", "     further words"}},
    {"TrailingBlanksGoLeadingOnesStay", {.width = 30}, {Say("a   "), Say("   b")}, {"a    b"}},
    {"FiveBlanksAtTheSecondByteStartAParagraph",
     {.width = 30},
     {Say("word"), Say("a     b")},
     {"word", "a     b"}},
    {"TheMarkBecomesTheIndent",
     {.width = 30},
     {Say("word"), Say("@NEWsecond")},
     {"word", "     second"}},
    {"TheMarkInSmallLettersIsText",
     {.width = 30},
     {Say("word"), Say("@newsecond")},
     {"word @newsecond"}},
    {"MarkersOff",
     {.width = 30, .markers = false},
     {Say("word"), Say("@NEW     second")},
     {"word @NEW     second"}},
    {"AnEmptyPieceStillJoins", {.width = 30}, {Say(""), Say("a")}, {" a"}},
    {"AnotherParagraphIndent",
     {.width = 30, .paragraph_indent = 2},
     {SayPara("indented by two")},
     {"", "  indented by two"}},
    {"IndentAndPrefix",
     {.width = 12, .indent = 2, .prefix = "> "},
     {Say("quoted text that wraps"), SayLn(), SayLn()},
     {"  > quoted text", "  > that wraps", "  >"}},
    {"FirstLineAndHangingIndent",
     {.width = 14, .first_line_indent = 0, .hanging_indent = 4},
     {Say("-v  the verbose output, all of it")},
     {"-v  the", "    verbose", "    output,", "    all of it"}},
    // An indent inside the width as wide as it, or far wider, leaves the text a column.
    {"AHangingIndentPastTheWidth",
     {.width = 8, .hanging_indent = SIZE_MAX},
     {Say("abc def ghi")},
     {"abc def", "       g", "       h", "       i"}},
    {"AFirstLineIndentPastTheWidth",
     {.width = 8, .first_line_indent = SIZE_MAX},
     {Say("abc def")},
     {"       a", "bc def"}},
    // A paragraph indent of more blanks than a line holds is a line of its own.
    {"AParagraphIndentPastTheWidth",
     {.width = 8, .paragraph_indent = SIZE_MAX},
     {SayPara("abc def")},
     {"", "", "abc def"}},
    // A character wider than the line cannot be cut: it stands alone, and the last one is
    // the paragraph's last line, whether the paragraph ends or more text comes.
    {"WiderThanTheLine", {.width = 1}, {SayLn("日本語")}, {"日", "本", "語"}},
    {"WiderThanTheLineThenMore", {.width = 1}, {Say("日本"), Say("x"), SayLn()}, {"日", "本", "x"}},
    // Justification, as the classic passes do it: the first pass right to left.
    {"JustifiedRightToLeftThenLeftToRight",
     {.width = 26, .justify = true},
     {Say("one two three four five"), Say("abcdefghijklmnopqrstuvwxyz"),
      Say("one two three four five"), Say("abcdefghijklmnopqrstuvwxyz")},
     {"one  two  three  four five", "abcdefghijklmnopqrstuvwxyz", "one two  three  four  five",
      "abcdefghijklmnopqrstuvwxyz"}},
    {"JustifiedInThreePasses",
     {.width = 20, .justify = true},
     {Say("aa bb cc dd"), Say("abcdefghijkl")},
     {"aa    bb     cc   dd", "abcdefghijkl"}},
    {"TheParagraphIndentGrowsInTheFirstLine",
     {.width = 20, .justify = true},
     {SayPara("aa bb cc dd"), Say("abcdefghijkl")},
     {"", "       aa  bb  cc dd", "abcdefghijkl"}},
    {"TheLastLineIsRagged",
     {.width = 20, .justify = true},
     {Say("aa bb cc dd ee ff gg hh"), SayLn()},
     {"aa  bb cc  dd  ee ff", "gg hh"}},
};

INSTANTIATE_TEST_SUITE_P(Rules, RulesTest, ::testing::ValuesIn(kRuleCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(FlowSinkTest, StreamFileAndCallbackGetTheSameLines) {
  const FlowOptions options{.width = 12};
  std::ostringstream stream;
  {
    Flow flow(stream, options);
    flow.Say("the same words in every sink");
  }  // the destructor ends the paragraph
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  {
    Flow flow(file, options);
    flow.Say("the same words in every sink");
    flow.Flush();
    EXPECT_FALSE(flow.WriteFailed());
  }
  std::rewind(file);
  char buffer[256] = {};
  const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
  std::fclose(file);
  const std::string expected = "the same\nwords in\nevery sink\n";
  EXPECT_EQ(stream.str(), expected);
  EXPECT_EQ(std::string(buffer, n), expected);
  EXPECT_EQ(FlowLines(options, {Say("the same words in every sink")}),
            (Lines{"the same", "words in", "every sink"}));
}

TEST(FlowSinkTest, AFileThatCannotBeWrittenIsReported) {
  std::FILE* file = std::fopen("/dev/full", "w");
  if (file == nullptr) GTEST_SKIP() << "no /dev/full";
  std::setvbuf(file, nullptr, _IONBF, 0);
  Flow flow(file, {.width = 10});
  flow.SayLn("lost");
  EXPECT_TRUE(flow.WriteFailed());
  std::fclose(file);
}

TEST(FlowSinkTest, FlushWritesNothingWhenNothingIsPending) {
  EXPECT_EQ(FlowLines({.width = 10}, {SayLn("a"), {Call::kFlush, ""}}), Lines{"a"});
}

TEST(FlowOptionsTest, SentenceSpacingKeepJoinsPiecesAsLineEnds) {
  const Lines lines = FlowLines({.width = 40, .sentence_spacing = SentenceSpacing::kKeep},
                                {Say("End."), Say("Next one.  Two"), SayLn()});
  EXPECT_EQ(lines, Lines{"End.  Next one.  Two"});
}

TEST(FlowOptionsTest, WidthsAndIndentsPastTheClassicByteLimitsWork) {
  const std::string word(300, 'w');
  const Lines lines = FlowLines({.width = 601, .indent = 300}, {Say(word), Say(word)});
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], std::string(300, ' ') + word + " " + word);
}

TEST(FlowOptionsTest, WidthsNearTheLargestHoldEverything) {
  // Each piece's code counts two more on the classic measure: enough of them once carried
  // the width past the largest, and lines came out short.
  std::vector<Call> calls(1000, Say("word"));
  std::string all = "word";
  for (std::size_t i = 1; i < calls.size(); ++i) all += " word";
  for (const std::size_t width : {SIZE_MAX, SIZE_MAX - 1, std::size_t{18446744073709551000u}}) {
    for (const bool justify : {false, true}) {
      EXPECT_EQ(FlowLines({.width = width, .justify = justify}, calls), Lines{all})
          << width << (justify ? " justified" : "");
    }
  }
}

TEST(FlowOptionsTest, LeadsOfEveryLengthAreWrittenWhole) {
  // Short leads are copied in pieces of fixed sizes: letters that all differ show a piece
  // put in the wrong place.
  const std::string letters = "abcdefghijklmnopqrstu";
  for (std::size_t length = 0; length <= letters.size(); ++length) {
    const std::string prefix = letters.substr(0, length);
    EXPECT_EQ(FlowLines({.width = 10, .prefix = prefix}, {Say("one two three"), SayLn()}),
              (Lines{prefix + "one two", prefix + "three"}))
        << "lead of " << length;
  }
}

TEST(FlowOptionsTest, AnIndentTooLargeToHoldThrowsAndChangesNothing) {
  const auto sink = [](std::string_view) {};
  EXPECT_THROW(Flow(sink, {.indent = SIZE_MAX}), std::length_error);
  EXPECT_THROW(Flow(sink, {.width = SIZE_MAX, .hanging_indent = SIZE_MAX}), std::length_error);
  Lines lines;
  Flow flow([&](std::string_view line) { lines.emplace_back(line); }, {.width = 20, .indent = 2});
  EXPECT_THROW(flow.SetOptions({.width = 20, .indent = SIZE_MAX - 1}), std::length_error);
  EXPECT_EQ(flow.GetOptions().indent, 2u);
  flow.SayLn("still");
  EXPECT_EQ(lines, Lines{"  still"});
}

// Paragraph by paragraph, indents set alone write what SetOptions with them writes: with an
// indent and a prefix around them, wider and narrower, past the width, and in a paragraph
// begun.
TEST(FlowOptionsTest, IndentsSetAloneWriteAsSetOptionsDoes) {
  const FlowOptions base = {.width = 24, .indent = 2, .justify = true, .prefix = "> "};
  const std::pair<std::size_t, std::size_t> kIndents[] = {{0, 0}, {4, 2},  {2, 6},
                                                          {0, 9}, {30, 1}, {3, 3}};
  const std::string text = "one two three four five six seven eight nine ten eleven";
  const auto run = [&](bool alone) {
    Lines lines;
    Flow flow([&](std::string_view line) { lines.emplace_back(line); }, base);
    const auto set = [&](std::size_t first, std::size_t hanging) {
      if (alone) {
        flow.SetIndents(first, hanging);
        return;
      }
      FlowOptions o = base;
      o.first_line_indent = first;
      o.hanging_indent = hanging;
      flow.SetOptions(o);
    };
    for (const auto& [first, hanging] : kIndents) {
      set(first, hanging);
      flow.Say(text);
      set(hanging, first);  // in the paragraph begun, from its next line on
      flow.SayLn(text);
      EXPECT_EQ(flow.GetOptions().first_line_indent, hanging);
      EXPECT_EQ(flow.GetOptions().hanging_indent, first);
    }
    return lines;
  };
  EXPECT_EQ(run(true), run(false));
  Flow flow([](std::string_view) {}, {.width = SIZE_MAX, .indent = 4});
  EXPECT_THROW(flow.SetIndents(SIZE_MAX - 2, 0), std::length_error);
  EXPECT_EQ(flow.GetOptions().first_line_indent, 0u);
}

TEST(FlowOptionsTest, NothingOfALongPieceIsLost) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += "word" + std::to_string(i) + " ";
  const Lines lines = FlowLines({.width = 60}, {SayLn(text)});
  std::string joined;
  for (const std::string& l : lines) {
    EXPECT_LE(l.size(), 60u);
    joined += l + " ";
  }
  EXPECT_EQ(joined, text);
}

}  // namespace
}  // namespace orato::testing
