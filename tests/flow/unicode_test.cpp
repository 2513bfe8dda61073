// Text of today: lines measured in display columns of grapheme clusters, never cut inside
// one, East Asian text broken between its characters, and bytes that are not UTF-8 passed
// through.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orato/flow/grapheme.h"
#include "tests/flow/flow_capture.h"

namespace orato::testing {
namespace {

using Lines = std::vector<std::string>;

struct UnicodeCase {
  const char* name;
  FlowOptions options;
  std::string text;
  Lines expected;
};

class UnicodeTest : public ::testing::TestWithParam<UnicodeCase> {};

TEST_P(UnicodeTest, BreaksByColumns) {
  const UnicodeCase& c = GetParam();
  EXPECT_EQ(FlowLines(c.options, {{Call::kSay, c.text}}), c.expected);
}

const UnicodeCase kUnicodeCases[] = {
    // é as one code point and as e with a combining accent: one column either way.
    {"PrecomposedAccents", {.width = 10}, "café café café", {"café café", "café"}},
    {"CombiningAccents",
     {.width = 10},
     "cafe\u0301 cafe\u0301 cafe\u0301",
     {"cafe\u0301 cafe\u0301", "cafe\u0301"}},
    {"JustifiedAccentsFillTheWidth",
     {.width = 14, .justify = true},
     "la façade est élevée",
     {"la  façade est", "élevée"}},
    // Two columns each, a line may end between any two.
    {"IdeographsFillTheirLines", {.width = 6}, "日本語のテキスト", {"日本語", "のテキ", "スト"}},
    {"HangulBreaksToo", {.width = 4}, "한국어를", {"한국", "어를"}},
    {"AnOddWidthLeavesAColumn", {.width = 5}, "日本語の", {"日本", "語の"}},
    {"NoLineBeginsWithAClosingMark", {.width = 6}, "日本語。です", {"日本", "語。で", "す"}},
    {"NoLineEndsWithAnOpeningBracket", {.width = 6}, "日本「語」", {"日本", "「語」"}},
    {"WithoutWideBreaksIdeographsAreOneWord",
     {.width = 5, .cjk_breaks = false},
     "日本語の",
     {"日本", "語の"}},
    {"AsciiIsUntouchedByWideBreaks", {.width = 6}, "abcdefgh", {"abcdef", "gh"}},
    // Emoji: two columns a cluster, whatever joins it.
    {"ZwjFamily",
     {.width = 6},
     "\U0001F469\u200D\U0001F469\u200D\U0001F467 ab cd",
     {"\U0001F469\u200D\U0001F469\u200D\U0001F467 ab", "cd"}},
    {"SkinTone", {.width = 6}, "\U0001F44D\U0001F3FD ab cd", {"\U0001F44D\U0001F3FD ab", "cd"}},
    {"Flags",
     {.width = 5},
     "\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA ab",
     {"\U0001F1EB\U0001F1F7\U0001F1E9\U0001F1EA", "ab"}},
    {"EmojiPresentation", {.width = 4}, "\u2764\uFE0F ab", {"\u2764\uFE0F", "ab"}},
    // A cluster is never cut: five columns of e with two accents each, cut at three.
    {"HardCutKeepsClusters",
     {.width = 3, .cjk_breaks = false},
     "e\u0301\u0302e\u0301\u0302e\u0301\u0302e\u0301\u0302e\u0301\u0302",
     {"e\u0301\u0302e\u0301\u0302e\u0301\u0302", "e\u0301\u0302e\u0301\u0302"}},
    {"AWideCharacterPastTheCutGoesOn", {.width = 3, .cjk_breaks = false}, "a日本", {"a日", "本"}},
    // Tabs and other blanks are blanks.
    {"TabsAreBlanks", {.width = 20}, "a\tb\t\tc", {"a b  c"}},
    // Not UTF-8: through unchanged, a column each.
    {"InvalidBytesPassThrough", {.width = 5}, "\xff\xfe\xc3 abc de", {"\xff\xfe\xc3", "abc", "de"}},
    {"ASurrogateIsThreeBytes", {.width = 4}, "\xed\xa0\x80x", {"\xed\xa0\x80x"}},
    // An escape sequence between the bytes keeps them apart: three bytes, three columns,
    // measured alike when they come and when the line is cut.
    // So does the mark that becomes a paragraph indent of no blanks.
    {"TheMarkSplitsACharacter",
     {.width = 3, .paragraph_indent = 0},
     "x\xe2\x80@NEW\x8d"
     "yz",
     {"x\xe2\x80",
      "\x8d"
      "yz"}},
    // The fuzz case of it: the two sides once made one zero-width joiner, and a line of
    // nothing but the blank after it came out.
    {"TheMarkSplitsAJoinerAtWidthOne",
     {.width = 1,
      .justify = true,
      .paragraph_indent = 0,
      .sentence_spacing = SentenceSpacing::kKeep,
      .cjk_breaks = false,
      .colour = false},
     "\xe2\x80@NEW\x8d\x0c .",
     {"", "\xe2", "\x80", "\x8d", "."}},
    {"AnEscapeSplitsACharacter",
     {.width = 3, .colour = false},
     "\xe2\x80\x1b[0m\xa0"
     "abc",
     {"\xe2\x80\xa0", "abc"}},
};

INSTANTIATE_TEST_SUITE_P(Unicode, UnicodeTest, ::testing::ValuesIn(kUnicodeCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(UnicodeTest, TheEngineMeasuresAsTheTestsDo) {
  for (const UnicodeCase& c : kUnicodeCases) {
    if (!ValidUtf8(c.text)) continue;
    for (const std::string& line : FlowLines(c.options, {{Call::kSay, c.text}})) {
      EXPECT_LE(Columns(line), c.options.width) << c.name << ": " << line;
    }
  }
}

}  // namespace
}  // namespace orato::testing

namespace orato::testing {
namespace {

// Every code point of the first two planes, between two others (a letter and an
// ideograph): the engine's clusters, fast ones included, take the columns that the
// tests' own walk over utf8proc gives.
TEST(ClusterTest, EveryCodePointIsMeasuredAsUtf8procSegmentsIt) {
  for (char32_t cp = 0xA0; cp < 0x20000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    for (const char* after : {"a", "\u4E00"}) {
      const std::string text = Utf8(cp) + after;
      const auto* p = reinterpret_cast<const unsigned char*>(text.data());
      const unsigned char* const end = p + text.size();
      std::size_t columns = 0;
      while (p < end) {
        const flow::Cluster c = flow::NextCluster(p, end);
        columns += c.columns;
        p += c.bytes;
      }
      ASSERT_EQ(columns, Columns(text)) << std::hex << "U+" << static_cast<unsigned>(cp);
    }
  }
}

}  // namespace
}  // namespace orato::testing
