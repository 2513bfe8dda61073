// The paragraph front-end on a table of small inputs, each run whole and byte by byte.
#include "orato/orato-fmt/paragraph_splitter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orato::fmt {
namespace {

// Writes what it is given as text: "[first lead|rest lead]{text}{text}+{more}\n" for a
// paragraph and "=line\n" for a line kept as it is.
class RecordingSink : public ParagraphSink {
 public:
  // Begin may come only when no paragraph is open, so a splitter that forgets End fails here and
  // not just in the text compared later.
  void Begin(const ParagraphShape& shape) override {
    EXPECT_FALSE(open_);
    open_ = true;
    // The shape carries each lead's width beside its text. Both are measured again here, because
    // the recorded text shows the bytes of a lead but not a wrong column count.
    EXPECT_EQ(shape.first.columns, LeadColumns(shape.first.text));
    EXPECT_EQ(shape.rest.columns, LeadColumns(shape.rest.text));
    out += "[" + std::string(shape.first.text) + "|" + std::string(shape.rest.text) + "]";
  }
  void Text(std::string_view text) override {
    EXPECT_TRUE(open_);
    out += "{" + std::string(text) + "}";
  }
  void MoreText(std::string_view text) override {
    EXPECT_TRUE(open_);
    // A continuation has to follow a piece of text directly. After Begin the record ends in ']',
    // so a paragraph that opened with MoreText would be caught.
    EXPECT_EQ(out.back(), '}');
    out += "+{" + std::string(text) + "}";
  }
  void End() override {
    EXPECT_TRUE(open_);
    open_ = false;
    out += "\n";
  }
  // A line kept as it is stands between paragraphs, never inside one: the splitter has to call End
  // first. For "a", an empty line and "b" the record is "[|]{a}", "=", "[|]{b}".
  void Verbatim(std::string_view line) override {
    EXPECT_FALSE(open_);
    out += "=" + std::string(line) + "\n";
  }

  std::string out;

 private:
  // True from Begin to End. It lasts through all the inputs of a case, so a paragraph left open at
  // the end of one file shows at the next Begin or Verbatim.
  bool open_ = false;
};

struct Case {
  const char* name;
  SplitRules rules;
  std::vector<std::string> inputs;  // one entry a file
  std::string expected;
  // The default of 65536 is far above any line in kCases, so those are taken whole. The rows of
  // kLongLines set 8 instead, which cuts "abcdefghijklmnopqrs t" into pieces of seven bytes.
  std::size_t long_line = std::size_t{1} << 16;  // bytes from which a line goes in parts
};

SplitRules Rules(ParagraphMode mode, std::string prefix = "", bool paragraph_indent = false) {
  return {.mode = mode, .prefix = std::move(prefix), .paragraph_indent = paragraph_indent};
}
// These stand before the tables because objects at namespace scope are initialised in the order of
// their definitions, and the rows copy them.
const SplitRules kCrown = Rules(ParagraphMode::kCrown);
const SplitRules kTagged = Rules(ParagraphMode::kTagged);
const SplitRules kSplit = Rules(ParagraphMode::kSplitOnly);
// The first lead becomes five blanks in place of the line's own indentation: "  c" and "d" give "[
// |]{c}{d}". A list item keeps its marker as its lead.
const SplitRules kIndent = Rules(ParagraphMode::kCrown, "", true);

// In the first row "  first" is followed by "second" without indentation, so the leads are two
// blanks and none. "    fourth" fits neither and opens a new paragraph. "  sixth" has no line
// after it, so its own lead serves for both.
const std::vector<Case> kCases = {
    {"crown margin",
     kCrown,
     {"  first\nsecond\nthird\n    fourth\nfifth\n  sixth\n"},
     "[  |]{first}{second}{third}\n[    |]{fourth}{fifth}\n[  |  ]{sixth}\n"},
    {"same indent", kCrown, {"  a\n  b\n  c\n"}, "[  |  ]{a}{b}{c}\n"},
    {"tagged", kTagged, {"  a\n  b\nc\n"}, "[  |  ]{a}\n[  |]{b}{c}\n"},
    {"blank lines kept", kCrown, {"a\n\n \t\nb\n"}, "[|]{a}\n=\n=\n[|]{b}\n"},
    {"trailing blanks", kCrown, {"a  \t\nb \n"}, "[|]{a}{b}\n"},
    {"quotes",
     kCrown,
     {"> a\n> b\n>> c\n> > d\n>\n>e\n"},
     "[> |> ]{a}{b}\n[>> |> > ]{c}{d}\n=>\n[>|>]{e}\n"},
    {"quote, no blank after", kCrown, {">a\n>b\n"}, "[>|>]{a}{b}\n"},
    {"comments",
     kCrown,
     {"# a\n# b\n// c\n//  d\n/// e\n; f\n;; g\n-- h\n% i\n"},
     "[# |# ]{a}{b}\n[// |//  ]{c}{d}\n[/// |/// ]{e}\n[; |; ]{f}\n[;; |;; ]{g}\n"
     "[-- |-- ]{h}\n[% |% ]{i}\n"},
    {"indented comment", kCrown, {"    // a\n    // b\n"}, "[    // |    // ]{a}{b}\n"},
    {"no leader without a blank",
     kCrown,
     {"#include <x>\n#!/bin/sh\n-x\n"},
     "[|]{#include <x>}{#!/bin/sh}{-x}\n"},
    {"empty comment line", kCrown, {"# a\n#\n# b\n"}, "[# |# ]{a}\n=#\n[# |# ]{b}\n"},
    {"C comment block",
     kCrown,
     {"/*\n * a\n * b\n *\n * c\n */\n* d\n"},
     "=/*\n[ * | * ]{a}{b}\n= *\n[ * | * ]{c}\n= */\n[* |  ]{d}\n"},
    {"C comment opening with text",
     kCrown,
     {"  /* a\n   * b */\n* c\n"},
     "[  /* |   * ]{a}{b */}\n[* |  ]{c}\n"},
    {"C comment on one line", kCrown, {"/* a */\n* b\n"}, "[/* | * ]{a */}\n[* |  ]{b}\n"},
    {"lists",
     kCrown,
     {"- a\n  b\n- c\nd\n1. e\n   f\n2) g\na. h\n\xe2\x80\xa2 i\n* j\n+ k\n"},
     "[- |  ]{a}{b}\n[- |  ]{c}{d}\n[1. |   ]{e}{f}\n[2) |   ]{g}\n[a. |   ]{h}\n"
     "[\xe2\x80\xa2 |  ]{i}\n[* |  ]{j}\n[+ |  ]{k}\n"},
    {"list item's later lines", kCrown, {"- a\n  b\n  c\n d\n"}, "[- |  ]{a}{b}{c}\n[ | ]{d}\n"},
    {"no list marker", kCrown, {"x\n1995. was\n-b\n--\n"}, "[|]{x}{1995. was}{-b}\n=--\n"},
    {"list in a quote", kCrown, {"> - a\n>   b\n> c\n"}, "[> - |>   ]{a}{b}\n[> |> ]{c}\n"},
    {"list in a comment block",
     kCrown,
     {"/*\n * - a\n *   b\n */\n"},
     "=/*\n[ * - | *   ]{a}{b}\n= */\n"},
    {"tabs", kCrown, {"\ta\n\tb\n\tc\n        d\n"}, "[\t|\t]{a}{b}{c}{d}\n"},
    {"tab after a marker", kCrown, {"-\ta\nb\n"}, "[-\t|        ]{a}{b}\n"},
    {"CRLF", kCrown, {"a\r\nb\r\n\r\nc\r\n"}, "[|]{a}{b}\n=\n[|]{c}\n"},
    {"form feeds",
     kCrown,
     {"a\n\f\nb\fc\n \f\f \n\vd\n\v\ne\f"},
     "[|]{a}\n=\f\n[|]{b}\n=\f\n[|]{c}\n=\f\f\n[|]{\vd}\n=\v\n[|]{e}\n=\f\n"},
    {"escapes in the lead",
     kCrown,
     {"\x1b[31m> a\x1b[0m\n> \x1b[1mb\n"},
     "[> |> ]{\x1b[31ma\x1b[0m}{\x1b[1mb}\n"},
    {"only escapes", kCrown, {"a\n\x1b[0m\nb\n"}, "[|]{a}\n=\x1b[0m\n[|]{b}\n"},
    {"prefix",
     Rules(ParagraphMode::kCrown, "#"),
     {"# a\n# b\nplain\n  # c\n  #   d\n  #   e\n  # f\n"},
     "[# |# ]{a}{b}\n=plain\n[  # |  #   ]{c}{d}{e}\n[  # |  # ]{f}\n"},
    {"prefix keeps no automatic leader",
     Rules(ParagraphMode::kCrown, "> "),
     {"> # a\n> b\n"},
     "[> |> ]{# a}{b}\n"},
    {"split only",
     kSplit,
     {"a b\nc\n\n  d\n- e\n  f\n"},
     "[|]{a b}\n[|]{c}\n=\n[  |  ]{d}\n[- |  ]{e}\n[  |  ]{f}\n"},
    {"paragraph indent",
     kIndent,
     {"a\nb\n\n  c\nd\n- e\n  f\n"},
     "[     |]{a}{b}\n=\n[     |]{c}{d}\n[- |  ]{e}{f}\n"},
    {"paragraph indent, split only",
     Rules(ParagraphMode::kSplitOnly, "", true),
     {"a\nb\n\nc\n"},
     "[     |]{a}\n[|]{b}\n=\n[     |]{c}\n"},
    {"last line without a line end", kCrown, {"a\nb"}, "[|]{a}{b}\n"},
    {"each file ends its paragraph",
     kCrown,
     {"a\n", "b", "/*\n", " * c\n"},
     "[|]{a}\n[|]{b}\n=/*\n[ * |   ]{c}\n"},
};

// Lines of eight bytes or more are long here: handed on in parts cut at blanks, their
// paragraph begun at once.
const std::vector<Case> kLongLines = {
    {"cut at blanks", kCrown, {"aaaa bbbb cccc dddd\n"}, "[|]{aaaa}{bbbb}{cccc}{dddd}\n", 8},
    {"a word longer than a part: cut, and joined again",
     kCrown,
     {"abcdefghijklmnopqrs t\n"},
     "[|]{abcdefg}+{hijklmn}+{opqrs t}\n",
     8},
    {"a long word cut between characters, never inside one or an escape",
     kCrown,
     {"ab\xc3\xa9\xc3\xa9\xc3\xa9z \x1b[31mxyz\x1b[0mabcd\n"},
     "[|]{ab\xc3\xa9\xc3\xa9}+{\xc3\xa9z}{\x1b[31mx}+{yz\x1b[0ma}+{bcd}\n",
     8},
    {"never inside */", kCrown, {"/*\n * abcdef*/ghi\n"}, "=/*\n[ * | * ]{abcdef}+{*/ghi}\n", 8},
    {"an escape sequence longer than a part",
     kCrown,
     {"a\x1b]8;;http://x/\x1b\\bc d\n"},
     "[|]{a}+{\x1b]8;;http://x/\x1b\\}+{bc d}\n",
     8},
    {"a quote, and the line after it",
     kCrown,
     {"> aaaa bbbb cccc\n> dd\n"},
     "[> |> ]{aaaa}{bbbb}{cccc}{dd}\n",
     8},
    {"after a held first line", kCrown, {"x\naaaa bbbb cccc\n"}, "[|]{x}{aaaa}{bbbb}{cccc}\n", 8},
    {"a list item", kCrown, {"- aaaa bbbb\n  cc\n"}, "[- |  ]{aaaa}{bbbb}{cc}\n", 8},
    {"split only", kSplit, {"aaaa bbbb cccc\nx\n"}, "[|]{aaaa}{bbbb}{cccc}\n[|]{x}\n", 8},
    {"escapes in the lead", kCrown, {"\x1b[1m> aaaa bbbb\n"}, "[> |> ]{\x1b[1maaaa}{bbbb}\n", 8},
    {"an unfinished escape alone in the lead: no blank after it",
     kCrown,
     {"\x1b[49:: \r\n"},
     "[|]{\x1b[49::}\n",
     8},
    {"CRLF", kCrown, {"aaaa bbbb cccc\r\n"}, "[|]{aaaa}{bbbb}{cccc}\n", 8},
    {"a form feed: taken whole",
     kCrown,
     {"aaaa\fbbbb cccc\n"},
     "[|]{aaaa}\n=\f\n[|]{bbbb cccc}\n",
     8},
    {"kept as it is: taken whole", kCrown, {"#\n>>>>>>>>>>\n"}, "=#\n=>>>>>>>>>>\n", 8},
    {"the end of the input", kCrown, {"aaaa bbbb cc", "d"}, "[|]{aaaa}{bbbb}{cc}\n[|]{d}\n", 8},
    {"a comment block closed in a later part",
     kCrown,
     {"/*\n * aaaa bbbb */\n* c\n"},
     "=/*\n[ * | * ]{aaaa}{bbbb}{*/}\n[* |  ]{c}\n",
     8},
};

// Runs one case with its inputs cut into pieces of the given size, which must be above 0 or the
// loop would not advance. Sink and splitter are new for each run, so nothing is carried from one
// piece size to another.
std::string Split(const Case& c, std::size_t piece) {
  RecordingSink sink;
  ParagraphSplitter splitter(c.rules, sink, c.long_line);
  for (const std::string& input : c.inputs) {
    for (std::size_t at = 0; at < input.size(); at += piece) {
      // The view points into the input held by the case, so no bytes are copied here. substr stops
      // at the end of the text, which leaves a shorter last piece.
      splitter.Take(std::string_view(input).substr(at, piece));
    }
    splitter.EndInput();
  }
  return sink.out;
}

TEST(ParagraphSplitter, Table) {
  std::vector<Case> cases = kCases;
  // Both tables go through the same three runs, so a row added to either is also tested in pieces.
  cases.insert(cases.end(), kLongLines.begin(), kLongLines.end());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A piece of 1048576 bytes is larger than any input here, so each file arrives in a single
    // Take.
    EXPECT_EQ(Split(c, 1 << 20), c.expected);
    // Now every boundary falls between two calls: inside a UTF-8 character, inside an escape
    // sequence, between a carriage return and its line feed. The result may not depend on where
    // the reads were cut.
    EXPECT_EQ(Split(c, 1), c.expected) << "byte by byte";
    // Pieces of three bytes can hold the end of one line and the start of the next: "a  \t\nb \n"
    // arrives as "a  ", "\t\nb" and " \n".
    EXPECT_EQ(Split(c, 3), c.expected) << "three bytes at a time";
  }
}

}  // namespace
}  // namespace orato::fmt
