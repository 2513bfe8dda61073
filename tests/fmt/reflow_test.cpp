// The reflow of orato-fmt: its pieces give the same lines as words handed to the formatter
// one at a time, nothing of the text is lost, and no input can upset it.
#include "orato-fmt/reflow.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "orato-fmt/piece_sink.h"
#include "orato/formatter/stream_say_ob.h"
#include "orato/platform/pc_attribute.h"

namespace orato::fmt {
namespace {

using Formatter = FeedableSayOb<StreamSayOb>;

// A stretch of one colour. The segments of a word follow each other without a blank, so a colour
// can change in the middle of a word.
struct Segment {
  std::uint8_t attr;
  std::string chars;
};
using Word = std::vector<Segment>;
using Paragraph = std::vector<Word>;

// One set of options for both routes through the formatter. The indent is part of the width, not
// added to it: in the ParagraphIndent case below, with indent 2 and width 10, "aa" stands behind
// seven blanks and "bb" no longer fits.
struct Settings {
  int width;
  int indent;  // blanks
  bool justify;
  bool paragraph_indent;
  AttrOutput output;
};

std::string Sgr(std::uint8_t attr) {
  // The sequence that makes the escape filter arrive at attr from any state.
  using namespace platform;
  const int fg = Foreground(attr);
  // The leading 0 resets the earlier state, so the result does not depend on what came before.
  // Attribute 0x0C, bright red on black, gives the parameters 0;1;31;40.
  std::string s = "\x1b[0";
  if (IsBright(fg)) s += ";1";
  s += ";3" + std::to_string(AnsiColourIndex(BaseColour(fg)));
  s += ";4" + std::to_string(AnsiColourIndex(Background(attr)));
  if (Blinks(attr)) s += ";5";
  return s + "m";
}

// The text as a file would hold it: colour sequences around the segments, varied blanks.
std::string Render(const std::vector<Paragraph>& paragraphs, std::mt19937& rng) {
  // No gap holds more than one line end, so a gap keeps the paragraph together. Each break holds
  // at least two, in one case with only blanks between them.
  static const char* kGaps[] = {" ", " ", " ", "  ", "\t", "\n", " \r\n", " \t "};
  static const char* kBreaks[] = {"\n\n", "\n\n\n", "\n \t\n", "\r\n\r\n"};
  std::string s;
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    if (p > 0) s += kBreaks[rng() % 4];
    for (std::size_t w = 0; w < paragraphs[p].size(); ++w) {
      if (w > 0) s += kGaps[rng() % 8];
      // Each word starts from 0x07 and is put back to it at its end, so the gaps carry no colour
      // and no state passes from word to word.
      std::uint8_t attr = 0x07;
      for (const Segment& seg : paragraphs[p][w]) {
        if (seg.attr != attr) s += Sgr(seg.attr);
        attr = seg.attr;
        s += seg.chars;
      }
      if (attr != 0x07) s += "\x1b[0m";
    }
  }
  return s + "\n";
}

void Configure(Formatter& f, const Settings& s) {
  // The left edge is given as a column counted from 1, hence indent + 1. Both numbers are cast to
  // a byte, so the width must not exceed 255.
  f.SetParams(static_cast<std::uint8_t>(s.indent + 1), static_cast<std::uint8_t>(s.width), 0x07,
              s.justify);
}

// The route under test. The formatter is configured before Reflow is built on it, and EndInput
// must come before the output is read, as the input may stop without a line end. chunk may be 0
// only for empty input, or the loop would not advance.
std::string ThroughReflow(const std::string& input, const Settings& s, std::size_t chunk) {
  std::ostringstream out;
  Formatter f(out, s.output);
  Configure(f, s);
  Reflow reflow(f, s.width, s.paragraph_indent);
  // This variable outlives the formatter. Both routes set it to the same value before any text, so
  // that neither result depends on an earlier run.
  ForwardPass = false;
  for (std::size_t i = 0; i < input.size(); i += chunk)
    reflow.Take(reinterpret_cast<const std::uint8_t*>(input.data()) + i,
                std::min(chunk, input.size() - i));
  reflow.EndInput();
  return out.str();
}

// Each word a piece of its own, whole however long, as a program would hand it over.
std::string WordByWord(const std::vector<Paragraph>& paragraphs, const Settings& s) {
  // The reference for the comparison: it works from the generated words themselves, with no blanks
  // or escape sequences to parse.
  std::ostringstream out;
  Formatter f(out, s.output);
  Configure(f, s);
  ForwardPass = false;
  for (std::size_t p = 0; p < paragraphs.size(); ++p) {
    if (p > 0) f.BlankLine();
    for (std::size_t w = 0; w < paragraphs[p].size(); ++w) {
      const Word& word = paragraphs[p][w];
      Text piece = w == 0 && s.paragraph_indent ? "     " : "";
      for (std::size_t i = 0; i < word.size(); ++i) {
        // The colour of the first segment goes in as the argument of Feed or FeedLast; a later one
        // travels inside the piece, as a marker and the attribute byte.
        if (i > 0) piece += Text::Char(SayOb::kMarker) + Text::Char(word[i].attr);
        piece += Text(std::string_view(word[i].chars));
      }
      if (w + 1 == paragraphs[p].size())
        f.FeedLast(word[0].attr, piece);
      else
        f.Feed(word[0].attr, piece);
    }
  }
  return out.str();
}

// With squeeze, every run of blanks as one.
std::string Squeezed(const std::string& s, bool squeeze) {
  if (!squeeze) return s;
  // Line ends are kept, so even squeezed texts must break their lines at the same words.
  std::string out;
  for (char c : s)
    if (c != ' ' || out.empty() || out.back() != ' ') out += c;
  return out;
}

// max_word bounds a segment, not a word: with 90 and three segments a word can reach 270
// characters. Without colours a word is a single segment of attribute 0x07.
std::vector<Paragraph> RandomText(std::mt19937& rng, int max_word, bool colours) {
  // Not 0x20: justification takes an attribute byte 0x20 for a blank, and codes stand in
  // other places when words come one at a time.
  static const std::uint8_t kAttrs[] = {0x04, 0x0C, 0x1E, 0x2F, 0x70, 0x8F, 0x02};
  static const char kEnds[] = ".,;:!?";
  std::vector<Paragraph> text(1 + rng() % 4);
  for (Paragraph& p : text) {
    p.resize(1 + rng() % 40);
    for (Word& w : p) {
      const int segments = colours ? 1 + static_cast<int>(rng() % 3) : 1;
      std::uint8_t attr = colours && rng() % 3 == 0 ? kAttrs[rng() % 7] : 0x07;
      for (int i = 0; i < segments; ++i) {
        Segment seg{attr, {}};
        const int n = rng() % 8 == 0 ? 1 + static_cast<int>(rng() % max_word)
                                     : 1 + static_cast<int>(rng() % 7);
        for (int k = 0; k < n; ++k) seg.chars += static_cast<char>('a' + rng() % 26);
        if (rng() % 5 == 0) seg.chars.back() = kEnds[rng() % 6];
        w.push_back(seg);
        // Switching between 0x07 and an entry of kAttrs, none of which is 0x07, makes neighbouring
        // segments differ in colour every time.
        attr = attr == 0x07 ? kAttrs[rng() % 7] : 0x07;
      }
    }
  }
  return text;
}

TEST(Reflow, GivesTheLinesOfWordsHandedOverOneAtATime) {
  std::mt19937 rng(20241222);
  for (int round = 0; round < 600; ++round) {
    // Even rounds are plain and odd ones coloured, 300 of each. Widths of 1 to 40 against segments
    // of up to 90 letters make Reflow deal with words wider than the line, which the reference
    // hands over whole.
    const bool colours = round % 2 == 1;
    const Settings s{1 + static_cast<int>(rng() % 40), static_cast<int>(rng() % 4), rng() % 3 != 0,
                     rng() % 3 == 0, colours ? AttrOutput::kAnsi : AttrOutput::kPlain};
    const std::vector<Paragraph> text = RandomText(rng, 90, colours);
    const std::string input = Render(text, rng);
    // Justification spreads blanks a little differently where codes stand elsewhere in a
    // line (its test for a paragraph indent counts bytes), so justified lines are compared
    // by their words.
    const std::string expected = Squeezed(WordByWord(text, s), s.justify);
    // Reads of any size: words and sequences are split between them.
    for (std::size_t chunk : {std::size_t{1}, std::size_t{7}, input.size()}) {
      ASSERT_EQ(Squeezed(ThroughReflow(input, s, chunk), s.justify), expected)
          << "round " << round << ", width " << s.width << ", chunk " << chunk << ", input:\n"
          << input;
    }
  }
}

// The bytes of s other than blanks, tabs, line ends and form feeds.
std::string Visible(const std::string& s) {
  std::string v;
  for (char c : s)
    if (c != ' ' && c != '\n' && c != '\t' && c != '\r' && c != '\v' && c != '\f') v += c;
  return v;
}

TEST(Reflow, KeepsAllTextUpToTheWidestLine) {
  std::mt19937 rng(7);
  for (int width : {1, 2, 5, 33, 69, 70, 71, 99, kMaxWidth}) {
    for (bool paragraph_indent : {false, true}) {
      const std::string input = Render(RandomText(rng, 250, false), rng);
      std::ostringstream out;
      Formatter f(out, AttrOutput::kPlain);
      f.SetParams(1, static_cast<std::uint8_t>(width), 0x07, true);
      Reflow reflow(f, width, paragraph_indent);
      reflow.Take(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
      reflow.EndInput();
      // Cutting long words and refilling lines may change only blanks and line ends, so the
      // visible bytes must match, in order.
      EXPECT_EQ(Visible(out.str()), Visible(input)) << "width " << width;
      EXPECT_EQ(reflow.LinesEndedEarly(), 0);
      EXPECT_EQ(reflow.ColoursDropped(), 0);
      std::istringstream lines(out.str());
      for (std::string line; std::getline(lines, line);)
        EXPECT_LE(static_cast<int>(line.size()), width) << line;
    }
  }
}

TEST(Reflow, AWordWithMoreColoursThanTheBufferHoldsKeepsItsText) {
  std::string word;
  // The colours 31 to 36 are used in turn, so neighbouring letters differ and each of the hundred
  // needs a change of its own.
  for (int i = 0; i < 100; ++i) word += "\x1b[3" + std::to_string(1 + i % 6) + "m" + "x";
  const std::string input = "lead " + word + "\x1b[0m tail\n";
  std::ostringstream out;
  Formatter f(out, AttrOutput::kAnsi);
  f.SetParams(1, kMaxWidth, 0x07, false);
  Reflow reflow(f, kMaxWidth, false);
  reflow.Take(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
  reflow.EndInput();
  // Shows that the limit was really reached; without this the test would also pass if there were
  // room for the colours of the whole word.
  EXPECT_GT(reflow.ColoursDropped(), 0);
  std::string text;  // the output without its colour sequences
  for (std::size_t i = 0; i < out.str().size(); ++i) {
    if (out.str()[i] == '\x1b') {
      i = out.str().find('m', i);
    } else {
      text += out.str()[i];
    }
  }
  EXPECT_EQ(text, "lead\n" + std::string(100, 'x') + "\ntail\n");
}

struct TextCase {
  const char* name;
  Settings settings;
  std::string input;
  std::string output;
};

// GoogleTest finds this overload through the argument's namespace and prints the name of a case
// instead of its raw bytes.
void PrintTo(const TextCase& c, std::ostream* os) {
  *os << c.name;
}

class ReflowTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(ReflowTable, Formats) {
  const TextCase& c = GetParam();
  EXPECT_EQ(ThroughReflow(c.input, c.settings, c.input.size()), c.output);
}

constexpr Settings kRagged10{10, 0, false, false, AttrOutput::kPlain};
constexpr Settings kRagged20{20, 0, false, false, AttrOutput::kPlain};

// Some cases in numbers. Justified: "one two three four" takes 18 of 20 columns, so two blanks are
// added, one in each of the first two gaps, and the last line stays ragged.
// LongWordsAreCutAtTheWidth: the 25 letters start on a new line and fall into 10, 10 and 5, and
// "z" still fits behind the last five. The names become part of the test names, so they must be
// unique and hold only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReflowTable,
    ::testing::Values(
        TextCase{"MarkAndBlankRunsAreData", kRagged20, "a\t\t@NEW   b.\n", "a @NEW b.\n"},
        TextCase{"SentenceEndsGetTwoBlanks", kRagged20, "One. Two; three\nfour\n",
                 "One.  Two;  three\nfour\n"},
        TextCase{"OneBlankLineBetweenParagraphs", kRagged20, "\n\na\n\n\n\nb\n \nc",
                 "a\n\nb\n\nc\n"},
        TextCase{"LongWordsAreCutAtTheWidth", kRagged10, "ab abcdefghijklmnopqrstuvwxy z\n",
                 "ab\nabcdefghij\nklmnopqrst\nuvwxy z\n"},
        TextCase{"ParagraphIndent",
                 {10, 2, false, true, AttrOutput::kPlain},
                 "aa bb cc\n\ndd",
                 "       aa\n  bb cc\n\n       dd\n"},
        TextCase{"IndentBeforeAWordTooLongLeavesAnEmptyLine",
                 {10, 0, false, true, AttrOutput::kPlain},
                 "abcdefghijkl",
                 "\nabcdefghij\nkl\n"},
        TextCase{"Justified",
                 {20, 0, true, false, AttrOutput::kPlain},
                 "one two three four five six seven\n",
                 "one  two  three four\nfive six seven\n"},
        TextCase{"NulsGoOtherControlBytesStay", kRagged20, std::string("a\0b \x01\x7f\n", 7),
                 std::string("ab \x01\x7f\n")},
        TextCase{"ColourTakesNoColumns",
                 {10, 0, false, false, AttrOutput::kAnsi},
                 "\x1b[31mred\x1b[0m words \x1b[1;32mgo\x1b[0m on\n",
                 "\x1b[0;31mred \x1b[0mwords\n\x1b[0;92mgo \x1b[0mon\n"},
        TextCase{"BlanksKeepTheColourOfTheWordBefore",
                 {20, 0, false, false, AttrOutput::kAnsi},
                 "\x1b[41ma b\x1b[0m c \x1b[41md \x1b[0me\n",
                 "\x1b[0;41ma b \x1b[0mc \x1b[0;41md \x1b[0me\n"},
        TextCase{"ColourGoesOnAcrossLinesAndParagraphs",
                 {5, 0, false, false, AttrOutput::kAnsi},
                 "\x1b[32mgreen text\n\nstill\x1b[0m",
                 "\x1b[0;32mgreen\x1b[0m\n\x1b[0;32mtext\x1b[0m\n\n\x1b[0;32mstill\x1b[0m\n"},
        TextCase{"WithoutColourTheSequencesGo", kRagged20, "\x1b[31mred\x1b[0m \x1b[2Jplain\n",
                 "red plain\n"}),
    [](const ::testing::TestParamInfo<TextCase>& param_info) { return param_info.param.name; });

TEST(Reflow, BinaryInputLosesOnlyBlanksAndNuls) {
  std::mt19937 rng(99);
  for (int width : {1, 7, 70, kMaxWidth}) {
    std::string input(1 << 16, '\0');
    for (char& c : input) {
      c = static_cast<char>(rng() % 256);
      // An escape byte could begin a sequence that takes the bytes after it along, and the
      // expected text could then no longer be told simply from the input.
      if (c == '\x1b') c = 'e';
    }
    // At width 1, an indent of 3 and a paragraph indent are already wider than the line, and still
    // no visible byte may be lost.
    const std::string out = ThroughReflow(input, {width, 3, true, true, AttrOutput::kAnsi}, 4096);
    std::string expected;
    for (char c : Visible(input))
      if (c != '\0') expected += c;
    EXPECT_EQ(Visible(out), expected);
  }
}

TEST(Reflow, EscapesInBinaryInputLeaveNoControlSequenceInPlainOutput) {
  std::mt19937 rng(5);
  std::string input(1 << 16, '\0');
  // Which bytes the escape sequences swallow is not worked out here. The test therefore checks
  // only what must hold whatever they take: no ESC, no NUL and no line over 30 bytes.
  for (char& c : input) c = static_cast<char>(rng() % 8 == 0 ? 0x1B : rng() % 256);
  const std::string out = ThroughReflow(input, {30, 0, true, false, AttrOutput::kPlain}, 1000);
  EXPECT_EQ(out.find('\x1b'), std::string::npos);
  EXPECT_EQ(out.find('\0'), std::string::npos);
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 30u);
}

}  // namespace
}  // namespace orato::fmt
