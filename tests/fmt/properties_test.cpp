// orato-fmt's front-end and engine on generated inputs: paragraphs of ASCII, accented,
// combining, CJK and emoji words behind quotes, comment leaders, list markers and
// indentation, at random widths. Nothing is lost (the words and the leads, in order),
// every line keeps to the width unless it holds one word wider than the line, and the
// output is valid UTF-8.
#include <gtest/gtest.h>
#include <unistd.h>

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
    const int n = b < 0x80 ? 1 : b >= 0xf0 && b < 0xf5 ? 4 : b >= 0xe0 ? 3 : b >= 0xc2 ? 2 : 0;
    if (n == 0 || i + n > s.size()) {
      *valid = false;
      return {};
    }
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
    if (!out.empty() && AllCjk(w) && AllCjk(out.back())) {
      out.back() += w;
    } else {
      out.push_back(w);
    }
  }
  return out;
}

struct Paragraph {
  std::string first;  // the lead of its first line
  std::string rest;   // of the others
  std::vector<std::string> words;
};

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
    const std::size_t width = rng() % 10 == 0 ? 1 + rng() % 6 : 8 + rng() % 90;
    const bool justify = rng() % 2 == 0;
    SCOPED_TRACE("width " + std::to_string(width) + (justify ? " justified" : "") + ":\n" + input);

    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
      OutputBuffer out(fileno(file));
      FlowSink sink({.width = width, .justify = justify}, out);
      ParagraphSplitter splitter({}, sink);
      for (std::size_t at = 0; at < input.size(); at += 7) splitter.Take(input.substr(at, 7));
      splitter.EndInput();
      ASSERT_TRUE(out.Flush());
    }
    std::string output;
    std::rewind(file);
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, file)) > 0;) output.append(buf, n);
    std::fclose(file);

    bool valid = false;
    Decode(output, &valid);
    ASSERT_TRUE(valid) << output;

    // The output, paragraph by paragraph: a blank line after each.
    std::size_t at = 0;
    for (const Paragraph& para : paragraphs) {
      std::vector<std::string> words;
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
        if (Columns(line) > width) {
          EXPECT_EQ(on_line.size(), 1u) << "too wide: " << line;
        }
        words.insert(words.end(), on_line.begin(), on_line.end());
      }
      EXPECT_EQ(JoinCjk(words), JoinCjk(para.words)) << output;
    }
    EXPECT_EQ(at, output.size()) << output;
  }
}

}  // namespace
}  // namespace orato::fmt
