// WordSpacer held to the plain rule, a byte at a time: on a table of the places where the
// block-wise pass must hand over or look back (escape sequences next to blanks, block
// edges), and on generated lines.
#include "orato/orato-fmt/word_spacing.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>

#include "orato/flow/escape_reader.h"
#include "orato/textbuf/text_functions.h"

namespace orato::fmt {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\r';
}

// The rule: every run of blanks between two bytes of text becomes one blank, or two after
// a sentence end (always with kTwo, where the input had two or a tab with kKeep); escape
// sequences are copied and take no part; blanks at the ends go.
std::string PlainSpace(std::string_view text, SentenceSpacing spacing) {
  std::string out;
  unsigned char last = 0;
  bool seen = false;
  std::size_t run = 0;  // blanks of the gap so far, which escape sequences may part
  bool wide = false;
  std::size_t written = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == flow::kEsc) {
      const std::size_t n = flow::ScanEscape(text.data() + i, text.data() + text.size()).length;
      out.append(text.substr(i, n));
      i += n;
    } else if (!IsBlank(text[i])) {
      last = static_cast<unsigned char>(text[i]);
      out += text[i++];
      seen = true;
      run = 0;
      wide = false;
      written = 0;
    } else {
      const std::size_t from = i;
      while (i < text.size() && IsBlank(text[i])) ++i;
      if (!seen || i == text.size()) continue;
      run += i - from;
      wide = wide || run >= 2 || text[from] == '\t';
      const bool two = EndsSentence(last) && (spacing == SentenceSpacing::kTwo ||
                                              (spacing == SentenceSpacing::kKeep && wide));
      for (; written < (two ? 2u : 1u); ++written) out += ' ';
    }
  }
  return out;
}

constexpr std::array kSpacings = {SentenceSpacing::kTwo, SentenceSpacing::kOne,
                                  SentenceSpacing::kKeep};

struct Case {
  const char* name;
  std::string text;
  std::string two;  // with kTwo; the others are held to the plain rule
};

const Case kCases[] = {
    {"already spaced", "one two.  three", "one two.  three"},
    {"a second blank after a sentence end", "one two. three", "one two.  three"},
    {"blanks squeezed", "one   two", "one two"},
    {"blanks at the ends", "  one two  ", "one two"},
    {"a tab is a blank", "one\ttwo.\tthree", "one two.  three"},
    {"the sentence end behind an escape sequence", "two.\x1b[0m three", "two.\x1b[0m  three"},
    {"two escapes after sentence ends in one block", "a.\x1b[0m b?\x1b[0m c",
     "a.\x1b[0m  b?\x1b[0m  c"},
    {"blanks parted by an escape sequence", "one \x1b[1m two", "one \x1b[1mtwo"},
    {"blanks after leading escapes", "\x1b[31m one", "\x1b[31mone"},
    {"escape sequences one after another", "end.\x1b[1m\x1b[31m next", "end.\x1b[1m\x1b[31m  next"},
    {"a semicolon inside an escape is no sentence end", "a\x1b[1;31m b", "a\x1b[1;31m b"},
    {"an escape sequence over a block edge", "0123456789ab.\x1b[38;5;196m next",
     "0123456789ab.\x1b[38;5;196m  next"},
    {"a sentence end on a block edge", "0123456789abcde. f", "0123456789abcde.  f"},
    {"a blank inside an escape sequence", "a\x1b[ q b", "a\x1b[ q b"},
    {"a string escape ended by BEL", "x.\x1b]0;title\x07 y", "x.\x1b]0;title\x07  y"},
    {"an escape the text ends in", "x \x1b[", "x \x1b["},
};

TEST(WordSpacer, Table) {
  WordSpacer spacer;
  for (const Case& c : kCases) {
    EXPECT_EQ(spacer.Space(c.text, SentenceSpacing::kTwo), c.two) << c.name;
    for (const SentenceSpacing spacing : kSpacings) {
      EXPECT_EQ(spacer.Space(c.text, spacing), PlainSpace(c.text, spacing))
          << c.name << ", spacing " << static_cast<int>(spacing);
    }
  }
}

// Lines of words, sentence ends, runs of blanks and every kind of escape sequence, of
// lengths on both sides of a block and several blocks long.
TEST(WordSpacer, GeneratedLinesFollowThePlainRule) {
  const std::array<std::string_view, 24> pieces = {"a",
                                                   "word",
                                                   "x.y",
                                                   ".",
                                                   "!",
                                                   "?",
                                                   ";",
                                                   ":",
                                                   " ",
                                                   " ",
                                                   "  ",
                                                   "   ",
                                                   "\t",
                                                   "\v",
                                                   "\r",
                                                   "\x1b[0m",
                                                   "\x1b[1;31m",
                                                   "\x1b[ q",
                                                   "\x1b]0;t\x07",
                                                   "\x1b]8;;u\x1b\\",
                                                   "\x1b[",
                                                   "\xc3\xa9",
                                                   "\xe6\x97\xa5",
                                                   "\x1b"};
  std::mt19937 random(20261224);
  WordSpacer spacer;
  for (int n = 0; n < 20000; ++n) {
    std::string text;
    const std::size_t length = random() % 90;
    while (text.size() < length) text += pieces[random() % pieces.size()];
    for (const SentenceSpacing spacing : kSpacings) {
      ASSERT_EQ(spacer.Space(text, spacing), PlainSpace(text, spacing))
          << "spacing " << static_cast<int>(spacing) << " of \"" << text << "\"";
    }
  }
}

}  // namespace
}  // namespace orato::fmt
