// orato-fmt's front-end and engine on generated inputs: paragraphs of ASCII, accented,
// combining, CJK and emoji words behind quotes, comment leaders, list markers and
// indentation, at random widths. Nothing is lost (the words and the leads, in order),
// every line keeps to the width unless it holds one word wider than the line, and the
// output is valid UTF-8. And colours never change the layout.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "orato/orato-fmt/flow_sink.h"
#include "orato/orato-fmt/paragraph_splitter.h"

namespace orato::fmt {
namespace {

// Code points of UTF-8 text, or an empty list when it is not valid UTF-8.
std::vector<char32_t> Decode(std::string_view s, bool* valid) {
  std::vector<char32_t> out;
  *valid = true;
  for (std::size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte alone gives the length. Bytes 0x80 to 0xc1 give 0 and are refused below: they
    // are continuation bytes, or leads that could only begin an overlong form.
    const int n = b < 0x80 ? 1 : b >= 0xf0 && b < 0xf5 ? 4 : b >= 0xe0 ? 3 : b >= 0xc2 ? 2 : 0;
    if (n == 0 || i + n > s.size()) {
      *valid = false;
      return {};
    }
    // The shift leaves the payload bits of the lead byte: 0x1f for two bytes, 0x0f for three, 0x07
    // for four. For c3 a9, the lead gives 3, and 3 << 6 joined with 0x29 from the second byte
    // makes U+00E9.
    char32_t cp = n == 1 ? b : b & (0x7f >> n);
    for (int k = 1; k < n; ++k) {
      const auto c = static_cast<unsigned char>(s[i + k]);
      if ((c & 0xc0) != 0x80) {
        *valid = false;
        return {};
      }
      cp = (cp << 6) | (c & 0x3f);
    }
    out.push_back(cp);
    i += n;
  }
  return out;
}

bool IsCjk(char32_t c) {
  return c >= 0x3000 && c <= 0x9fff;
}

// Columns of the characters the generator uses.
std::size_t Columns(std::string_view s) {
  bool valid = false;
  std::size_t n = 0;
  for (char32_t c : Decode(s, &valid)) {
    // Wide characters count two columns; combining marks, skin tones and the joiner count none. A
    // thumb with a skin tone is 2 + 0. A flag is two regional indicators, which lie below 0x1f300
    // and so count one each, again two columns together.
    if (IsCjk(c) || (c >= 0x1f300 && c <= 0x1faff && !(c >= 0x1f3fb && c <= 0x1f3ff))) {
      n += 2;
    } else if (!(c >= 0x300 && c <= 0x36f) && !(c >= 0x1f3fb && c <= 0x1f3ff) && c != 0x200d) {
      n += 1;
    }
  }
  return n;
}

bool AllCjk(std::string_view s) {
  bool valid = false;
  const auto cps = Decode(s, &valid);
  for (char32_t c : cps)
    if (!IsCjk(c)) return false;
  // Decode gives an empty list for invalid text as it does for empty text, so neither counts as
  // CJK.
  return !cps.empty();
}

std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == ' ') ++i;
    const std::size_t from = i;
    while (i < text.size() && text[i] != ' ') ++i;
    if (i > from) words.emplace_back(text.substr(from, i - from));
  }
  return words;
}

// Words written without blanks may be broken anywhere between their characters: such
// neighbours are compared as one.
std::vector<std::string> JoinCjk(const std::vector<std::string>& words) {
  std::vector<std::string> out;
  for (const std::string& w : words) {
    // The last entry is tested after it has grown, so a run of CJK words of any length ends up as
    // one entry. Both sides of a comparison must go through here, since the generated words can
    // have CJK neighbours too.
    if (!out.empty() && AllCjk(w) && AllCjk(out.back())) {
      out.back() += w;
    } else {
      out.push_back(w);
    }
  }
  return out;
}

// What the generator put into one paragraph, kept as the expectation for the output. The two leads
// differ only for list items: with two blanks of indent and "1. ", first is "  1. " and rest is
// five blanks.
struct Paragraph {
  std::string first;  // the lead of its first line
  std::string rest;   // of the others
  std::vector<std::string> words;
};

// Of ten kinds, one is CJK, one an emoji, one 15 to 44 characters long, and the others have 1 to
// 9. No word begins with a quote mark, a comment leader or a digit, so one that starts a line does
// not look like a lead. The draws come from the caller's generator: one more or fewer changes the
// inputs that follow.
std::string Word(std::mt19937& rng) {
  static const char* const kPieces[] = {"\xc3\xa9",     "e\xcc\x81",    "\xc3\xbc",
                                        "\xe6\x97\xa5", "\xe6\x9c\xac", "\xe8\xaa\x9e",
                                        "\xe3\x81\xae"};
  static const char* const kEmoji[] = {"\xf0\x9f\x91\x8d\xf0\x9f\x8f\xbd",
                                       "\xf0\x9f\x87\xab\xf0\x9f\x87\xb7", "\xf0\x9f\x98\x80"};
  const int kind = static_cast<int>(rng() % 10);
  std::string w;
  if (kind == 0) {
    for (std::size_t n = 1 + rng() % 6; n > 0; --n) w += kPieces[3 + rng() % 4];
    return w;
  }
  if (kind == 1) return kEmoji[rng() % 3];
  const std::size_t length = kind == 2 ? 15 + rng() % 30 : 1 + rng() % 9;
  for (std::size_t n = 0; n < length; ++n) {
    if (rng() % 8 == 0) {
      w += kPieces[rng() % 3];
    } else {
      w += static_cast<char>('a' + rng() % 26);
    }
  }
  if (length > 1 && rng() % 6 == 0) w += '.';  // "a." would begin a list item
  return w;
}

// The output of input formatted by the front-end and the engine, read seven bytes at a
// time.
std::string FormatText(const std::string& input, const FlowSinkSettings& settings,
                       const SplitRules& rules) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  {
    // The buffer gets the descriptor of the temporary file, not the FILE, and must be flushed
    // before the file is read back. The inner scope also ends the sink and the splitter before
    // that.
    OutputBuffer out(fileno(file));
    FlowSink sink(settings, out);
    ParagraphSplitter splitter(rules, sink);
    // Reads of seven bytes cut words and characters at arbitrary places; the two emoji sequences
    // of eight bytes never fit in one read.
    for (std::size_t at = 0; at < input.size(); at += 7) splitter.Take(input.substr(at, 7));
    splitter.EndInput();
    EXPECT_TRUE(out.Flush());
  }
  std::string output;
  std::rewind(file);
  char buf[4096];
  for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, file)) > 0;) output.append(buf, n);
  std::fclose(file);
  return output;
}

// The fixed seed gives the same 300 rounds on each run, so a failure can be repeated. Each round
// keeps the words and leads it generated and looks for them in the formatted text.
TEST(OratoFmtProperties, NothingLostWidthsKeptValidUtf8) {
  std::mt19937 rng(12);
  static const char* const kLeaders[] = {"", "> ", ">> ", "# ", "// ", "- ", "1. ", "; "};
  for (int round = 0; round < 300; ++round) {
    std::vector<Paragraph> paragraphs;
    std::string input;
    for (std::size_t p = 1 + rng() % 4; p > 0; --p) {
      Paragraph para;
      const std::string indent(rng() % 4, ' ');
      const std::string leader = kLeaders[rng() % 8];
      const bool list = leader == "- " || leader == "1. ";
      para.first = indent + leader;
      para.rest = list ? indent + std::string(leader.size(), ' ') : para.first;
      for (std::size_t n = 1 + rng() % 30; n > 0; --n) para.words.push_back(Word(rng));
      std::size_t on_line = 0;
      input += para.first;
      for (std::size_t k = 0; k < para.words.size(); ++k) {
        // A break needs a word on the line already, so no source line consists of its lead alone.
        // Such a line could end the paragraph early and make the expectation wrong.
        if (on_line > 0 && rng() % 5 == 0) {
          input += "\n" + para.rest;
          on_line = 0;
        } else if (on_line > 0) {
          input += rng() % 4 == 0 ? "  " : " ";
        }
        input += para.words[k];
        ++on_line;
      }
      input += "\n\n";
      paragraphs.push_back(para);
    }
    // One round in ten is 1 to 6 columns wide, so narrow that the lead alone can fill the line:
    // three blanks and ">> " take six. The others run from 8 to 97.
    const std::size_t width = rng() % 10 == 0 ? 1 + rng() % 6 : 8 + rng() % 90;
    const bool justify = rng() % 2 == 0;
    SCOPED_TRACE("width " + std::to_string(width) + (justify ? " justified" : "") + ":\n" + input);

    const std::string output = FormatText(input, {.width = width, .justify = justify}, {});

    bool valid = false;
    Decode(output, &valid);
    ASSERT_TRUE(valid) << output;

    // The output, paragraph by paragraph: a blank line after each.
    std::size_t at = 0;
    for (const Paragraph& para : paragraphs) {
      std::vector<std::string> words;
      // Reads lines up to the blank one that ends the paragraph; only the first is checked against
      // para.first. An empty paragraph in the output fails the word comparison below, as each
      // generated one has at least one word.
      for (bool first = true;; first = false) {
        const std::size_t end = output.find('\n', at);
        ASSERT_NE(end, std::string::npos) << output;
        const std::string line = output.substr(at, end - at);
        at = end + 1;
        if (line.empty()) break;
        const std::string& lead = first ? para.first : para.rest;
        ASSERT_EQ(line.substr(0, lead.size()), lead) << output;
        const std::string text = line.substr(lead.size());
        ASSERT_FALSE(text.empty() || text[0] == ' ' || text.back() == ' ') << output;
        const std::vector<std::string> on_line = Words(text);
        // The columns of the lead count too. A line may exceed the width only with a single word,
        // since then there is nothing that could have moved to the next line.
        if (Columns(line) > width) {
          EXPECT_EQ(on_line.size(), 1u) << "too wide: " << line;
        }
        words.insert(words.end(), on_line.begin(), on_line.end());
      }
      // The line breaks are gone from both lists here, so this finds words lost, doubled or out of
      // order wherever the lines were broken.
      EXPECT_EQ(JoinCjk(words), JoinCjk(para.words)) << output;
    }
    // Finds text left over after the blank line of the last paragraph.
    EXPECT_EQ(at, output.size()) << output;
  }
}

// text without its SGR sequences (ESC [ digits, ';' and ':' m).
std::string WithoutSgr(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      std::size_t j = i + 2;
      while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) ||
                                 text[j] == ';' || text[j] == ':'))
        ++j;
      // Only a sequence that ends in m is dropped, and the loop's own ++i then steps over the m.
      // Another escape is copied with its ESC, so it would show up as a difference.
      if (j < text.size() && text[j] == 'm') {
        i = j;
        continue;
      }
    }
    out += text[i];
  }
  return out;
}

// Paragraphs of licence words, sentence ends among them, formatted with and without SGR
// sequences around and inside random words: the same lines once the SGR is taken out.
TEST(OratoFmtProperties, ColoursNeverChangeTheLayout) {
  std::mt19937 rng(2026);
  static const char* const kWords[] = {"the",
                                       "Software",
                                       "is",
                                       "provided",
                                       "\"as",
                                       "is\",",
                                       "without",
                                       "warranty",
                                       "of",
                                       "any",
                                       "kind.",
                                       "Permission",
                                       "granted;",
                                       "free",
                                       "charge:",
                                       "copy!",
                                       "modify?",
                                       "e.g.",
                                       "(the",
                                       "\"Licence\").",
                                       "GNU",
                                       "General",
                                       "Public",
                                       "License,",
                                       "version",
                                       "2.",
                                       "or",
                                       "later.",
                                       "caf\xc3\xa9.",
                                       "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e",
                                       "https://example.org/a/very/long/address/here"};
  static const char* const kSgr[] = {
      "\x1b[30;42m", "\x1b[38;2;10;200;30m", "\x1b[1m",          "\x1b[0m",    "\x1b[m",
      "\x1b[4;31m",  "\x1b[38;5;208m",       "\x1b[48;2;1;2;3m", "\x1b[22;39m"};
  static const char* const kLeads[] = {"", "  ", "> ", "# ", "- "};
  const SentenceSpacing spacings[] = {SentenceSpacing::kTwo, SentenceSpacing::kOne,
                                      SentenceSpacing::kKeep};
  int differ = 0;
  for (int round = 0; round < 200; ++round) {
    std::string plain, coloured;
    for (std::size_t p = 1 + rng() % 3; p > 0; --p) {
      const std::string lead = kLeads[rng() % 5];
      plain += lead;
      coloured += lead;
      for (std::size_t n = 1 + rng() % 40, k = 0; k < n; ++k) {
        if (k > 0) {
          // A line break inside the paragraph repeats the lead, or puts two blanks under a list
          // item, so that the text can go on as one paragraph. Both texts get the same gap and
          // differ in their SGR sequences alone.
          const std::string gap = rng() % 6 == 0   ? "\n" + std::string(lead == "- " ? "  " : lead)
                                  : rng() % 3 == 0 ? "  "
                                                   : " ";
          plain += gap;
          coloured += gap;
        }
        const std::string word = kWords[rng() % std::size(kWords)];
        plain += word;
        // SGR before the word, inside it, after it (before the blank), or none.
        const std::size_t inside = 1 + rng() % word.size();
        // A sequence must not split a UTF-8 character. In "caf\xc3\xa9." offset 4 is the
        // continuation byte 0xa9 and is refused, while offset 3 is allowed. An offset equal to the
        // word's length means no cut.
        const bool cut_ok =
            inside < word.size() && (static_cast<unsigned char>(word[inside]) & 0xC0) != 0x80;
        if (rng() % 3 == 0) coloured += kSgr[rng() % std::size(kSgr)];
        if (cut_ok && rng() % 5 == 0) {
          coloured += word.substr(0, inside) + kSgr[rng() % std::size(kSgr)] + word.substr(inside);
        } else {
          coloured += word;
        }
        if (rng() % 3 == 0) coloured += kSgr[rng() % std::size(kSgr)];
      }
      plain += "\n\n";
      coloured += "\n\n";
    }
    // The members of a braced list are initialised in order, so the draws are taken in the same
    // order with any compiler. Widths run from 8 to 77.
    FlowSinkSettings settings{.width = 8 + rng() % 70,
                              .justify = rng() % 2 == 0,
                              .sentence_spacing = spacings[rng() % 3],
                              .long_words = rng() % 2 == 0 ? LongWords::kKeep : LongWords::kCut,
                              .fit = rng() % 4 == 0 ? Fit::kBest : Fit::kGreedy};
    SplitRules rules;
    if (rng() % 4 == 0) rules.mode = ParagraphMode::kSplitOnly;
    const std::string expected = FormatText(plain, settings, rules);
    const std::string got = WithoutSgr(FormatText(coloured, settings, rules));
    // Counts and goes on instead of stopping, so one run reports each round that differs.
    if (got != expected) {
      ++differ;
      ADD_FAILURE() << "width " << settings.width << "\n"
                    << coloured << "\ngave\n"
                    << got << "\nnot\n"
                    << expected;
    }
  }
  EXPECT_EQ(differ, 0) << "of 200";
}

}  // namespace
}  // namespace orato::fmt
