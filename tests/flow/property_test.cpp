// Properties over generated mixed text (ASCII, accents, combining marks, CJK, emoji) and
// settings: no line passes the width, justified full lines take it exactly, every
// character comes out once and in order, and valid UTF-8 stays valid.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/flow/flow_capture.h"

namespace orato::testing {
namespace {

const char* const kWords[] = {
    "a",
    "the",
    "word.",
    "end;",
    "café",
    "cafe\u0301",
    "naïve",
    "Ångström",
    "x\u0301\u0323",
    "日本語",
    "のテキスト",
    "한국어",
    "中文。",
    "「引用」",
    "\U0001F600",
    "\U0001F44D\U0001F3FD",
    "\U0001F1EB\U0001F1F7",
    "\U0001F469\u200D\U0001F469\u200D\U0001F467",
    "abcdefghijklmnopqrstuvwxyz",
    "ok!",
    "tab\tbed",
    "mixed日本",
    "\u00A0nbsp",
};

// At least a word: an empty piece leaves its join blanks in the line in front of its code,
// which justification widens and the line's end then drops, as the classic formatter does
// (the equivalence test holds Flow to that).
std::string Piece(std::mt19937& rng) {
  const int words = std::uniform_int_distribution<int>(1, 6)(rng);
  std::string s;
  for (int w = 0; w < words; ++w) {
    if (w > 0) s.append(std::uniform_int_distribution<int>(1, 2)(rng), ' ');
    s += kWords[std::uniform_int_distribution<std::size_t>(0, std::size(kWords) - 1)(rng)];
  }
  return s;
}

std::string NonBlank(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c != ' ' && c != '\t') out += c;
  }
  return out;
}

TEST(PropertyTest, LinesKeepTheWidthTheTextAndTheEncoding) {
  std::mt19937 rng(11);
  for (int round = 0; round < 1500; ++round) {
    FlowOptions options{
        .width = std::uniform_int_distribution<std::size_t>(3, 50)(rng),  // two or more inside
        .indent = std::uniform_int_distribution<std::size_t>(0, 3)(rng),
        .justify = std::uniform_int_distribution<int>(0, 1)(rng) == 1,
        .sentence_spacing = SentenceSpacing(std::uniform_int_distribution<int>(0, 2)(rng)),
        .hanging_indent = std::uniform_int_distribution<std::size_t>(0, 1)(rng),
        .fit = round % 2 == 0 ? Fit::kGreedy : Fit::kBest,
        .markers = false,
        .cjk_breaks = std::uniform_int_distribution<int>(0, 3)(rng) != 0,
    };
    std::vector<std::string> lines;
    std::vector<bool> last;  // the paragraph's last line
    std::string said;
    std::string log;
    {
      Flow flow([&](std::string_view line) { lines.emplace_back(line); }, options);
      const int calls = std::uniform_int_distribution<int>(1, 30)(rng);
      for (int i = 0; i < calls; ++i) {
        const std::string text = Piece(rng);
        said += text;
        const int verb = std::uniform_int_distribution<int>(0, 9)(rng);
        log += std::to_string(verb) + " [" + text + "]\n";
        if (verb < 7) {
          flow.Say(text);
        } else if (verb < 8) {
          flow.SayAttr(text, Style::Fg(Colour::kYellow).Underline());
        } else {
          flow.SayLn(text);
          last.resize(lines.size(), false);
          last.back() = true;
        }
      }
      flow.Flush();
      last.resize(lines.size(), false);
      if (!last.empty()) last.back() = true;
    }
    std::string written;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      const std::string text = WithoutEscapes(lines[i]);
      ASSERT_TRUE(ValidUtf8(lines[i])) << lines[i];
      const std::string lead(options.indent, ' ');
      ASSERT_TRUE(text.empty() || text.compare(0, lead.size(), lead) == 0) << text;
      const std::string body = text.empty() ? text : text.substr(lead.size());
      const std::size_t columns = Columns(body);
      EXPECT_LE(columns, options.width) << "round " << round << ": " << text;
      EXPECT_TRUE(text.empty() || text.back() != ' ') << text;
      // Two blanks from the sixth column on, past any paragraph indent: every pass widens.
      std::size_t blanks = 0;
      std::size_t column = 0;
      for (const char c : body) {
        column += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
        blanks += c == ' ' && column >= 6;
      }
      if (options.justify && !last[i] && blanks >= 2) {
        EXPECT_EQ(columns, options.width)
            << "round " << round << ": " << text << "\n"
            << log << "width " << options.width << " hang " << options.hanging_indent;
      }
      written += body;
    }
    ASSERT_EQ(NonBlank(written), NonBlank(said)) << "round " << round;
  }
}

// Lines of one to five columns, where a wide character may not fit at all: it stands
// alone on its line, and no line of a paragraph is left empty.
TEST(PropertyTest, NarrowLinesLoseNothingAndHaveNoEmptyLine) {
  std::mt19937 rng(5);
  for (int round = 0; round < 3000; ++round) {
    const FlowOptions options{
        .width = std::uniform_int_distribution<std::size_t>(1, 5)(rng),
        .justify = std::uniform_int_distribution<int>(0, 1)(rng) == 1,
        .long_words = round % 3 == 0 ? LongWords::kKeep : LongWords::kCut,
        .fit = round % 2 == 0 ? Fit::kGreedy : Fit::kBest,
        .markers = false,
        .cjk_breaks = std::uniform_int_distribution<int>(0, 1)(rng) == 1,
    };
    std::vector<std::string> lines;
    std::string said;
    std::string log =
        "width " + std::to_string(options.width) + (options.justify ? " justified" : "") +
        (options.long_words == LongWords::kKeep ? " keep" : "") +
        (options.fit == Fit::kBest ? " best" : "") + (options.cjk_breaks ? " cjk" : "") + "\n";
    {
      Flow flow([&](std::string_view line) { lines.emplace_back(line); }, options);
      const int calls = std::uniform_int_distribution<int>(1, 6)(rng);
      for (int i = 0; i < calls; ++i) {
        const std::string text = Piece(rng);
        said += text;
        log += "[" + text + "]\n";
        flow.Say(text);
      }
      flow.SayLn();
    }
    for (const std::string& line : lines) log += "<" + line + ">";
    std::string written;
    for (const std::string& line : lines) {
      ASSERT_FALSE(line.empty()) << "round " << round << "\n" << log;
      const std::size_t columns = Columns(line);
      // Wider only where a word is kept whole, or where one wide character does not fit.
      if (options.long_words == LongWords::kCut && columns > options.width) {
        EXPECT_TRUE(options.width == 1 && columns == 2) << line << ", round " << round << "\n"
                                                        << log;
      }
      written += line;
    }
    ASSERT_EQ(NonBlank(written), NonBlank(said)) << "round " << round << "\n" << log;
  }
}

}  // namespace
}  // namespace orato::testing
