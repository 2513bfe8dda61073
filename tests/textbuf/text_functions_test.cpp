/*
 * Checks the free text functions: stripping runs of a character, taking a range, replacing the
 * first match without regard to case, and recognising sentence ends. Most tests walk a table of
 * literal cases, with separate checks where a result meets the 255-byte limit. ReplaceFirst edits
 * the text it is given, so its tests build a fresh text for each call, while the others compare a
 * returned value.
 */
#include "orato/textbuf/text_functions.h"

#include <gtest/gtest.h>

#include <string>

namespace orato {
namespace {

Text Of(const std::string& s) {
  return Text(std::string_view(s));
}

TEST(TextFunctionsTest, StripLeadAndStripTrailRemoveOnlyTheOuterRun) {
  struct Case {
    const char* s;
    std::uint8_t ch;
    const char* lead;
    const char* trail;
  };
  // Only ch itself is stripped, not white space in general: in the last case the tab stops the run
  // of spaces from either side.
  const Case cases[] = {
      {"", ' ', "", ""},
      {"    ", ' ', "", ""},
      {"  a b ", ' ', "a b ", "  a b"},
      {"xxaxx", 'x', "axx", "xxa"},
      {"a  b", ' ', "a  b", "a  b"},
      {" \t ", ' ', "\t ", " \t"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StripLead(c.s, c.ch).View(), c.lead) << '"' << c.s << '"';
    EXPECT_EQ(StripTrail(c.s, c.ch).View(), c.trail) << '"' << c.s << '"';
  }
}

TEST(TextFunctionsTest, SubTextGivesTheRangeThatExists) {
  struct Case {
    std::uint8_t first, last;
    const char* want;
  };
  // A reversed range such as 4 to 3 has a count of 3 + 1 - 4 = 0 and gives the empty text.
  const Case cases[] = {
      {2, 4, "bcd"}, {4, 3, ""},  {1, 0, ""},         {5, 200, "ef"},
      {7, 9, ""},    {6, 6, "f"}, {1, 255, "abcdef"},
  };
  // The unary plus prints the positions as numbers; a std::uint8_t would be streamed as a
  // character.
  for (const Case& c : cases)
    EXPECT_EQ(SubText("abcdef", c.first, c.last).View(), c.want) << +c.first << "-" << +c.last;

  std::string full;
  for (int i = 0; i < 255; ++i) full += static_cast<char>('A' + i % 26);
  EXPECT_EQ(SubText(Of(full), 200, 255).Str(), full.substr(199)) << "through position 255";
  EXPECT_EQ(SubText(Of(full), 255, 255).Str(), full.substr(254));
}

TEST(TextFunctionsTest, ReplaceFirstMatchesAfterCaseFolding) {
  struct Case {
    std::string s, find;
    std::string want;  // with "#" as the replacement
  };
  // "a\x82" stands apart from "e" because e is a hex digit and would otherwise be read as part of
  // the escape.
  const Case cases[] = {
      {"xEy", "e", "x#y"},
      {"a\x82"
       "e",
       "E", "a\x82#"},  // 0x82 folds to 0x90, not to E
      {"a\x88", "E", "a#"},
      {"a\x89", "E", "a#"},
      {"a\x8A", "E", "a#"},
      {"e", "\x8A", "#"},  // the find text is folded too
      {"a\x82", "\x90", "a#"},
      {"a\x90", "\x90", "a#"},
      {"a\x90", "\x82", "a#"},
      {"\x84"
       "\x8E",
       "\x8E", "#\x8E"},
      {"\x9B", "\x9B", "#"},  // folds to itself
      {"abc", "x", "abc"},
      {"abab", "B", "a#ab"},  // the first occurrence only
      {"abc", "", "#abc"},    // an empty find matches at the front
      {"", "", ""},           // and nowhere in the empty text
  };
  for (const Case& c : cases) {
    Text s = Of(c.s);
    ReplaceFirst(s, Of(c.find), "#");
    EXPECT_EQ(s.Str(), c.want) << c.s << " / " << c.find;
  }
}

TEST(TextFunctionsTest, ReplaceFirstKeepsTheReplacementsOwnCaseAndCutsAt255) {
  Text s = "Say @new here @NEW";
  ReplaceFirst(s, "@NEW", "     ");
  EXPECT_EQ(s.Str(), "Say " + std::string(5, ' ') + " here @NEW");

  std::string text(250, 'x');
  // The mark replaces five bytes, so the text still has 250. The result would be 250 - 5 + 20 =
  // 265 bytes, ten over the limit.
  text.replace(100, 5, "match");
  Text longer = Of(text);
  ReplaceFirst(longer, "MATCH", Of(std::string(20, 'R')));
  EXPECT_EQ(longer.Length(), 255);
  EXPECT_EQ(longer.Str(),
            (std::string(100, 'x') + std::string(20, 'R') + std::string(145, 'x')).substr(0, 255))
      << "the last 10 bytes of the longer result are lost";
}

TEST(TextFunctionsTest, EndsSentenceExactlyForFiveCharacters) {
  const std::string enders = ".!?;:";
  for (int c = 0; c < 256; ++c) {
    const bool want = c != 0 && enders.find(static_cast<char>(c)) != std::string::npos;
    EXPECT_EQ(EndsSentence(static_cast<std::uint8_t>(c)), want) << c;
  }
}

}  // namespace
}  // namespace orato
