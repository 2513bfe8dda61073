// Styles: SayAttr and SGR inside the text change the style and take no column; lines get
// SGR only where the style changes, closed before each line end and opened again on the
// next line; blanks between words that differ stay plain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orato/flow/sgr_writer.h"
#include "tests/flow/flow_capture.h"

namespace orato::testing {
namespace {

using Lines = std::vector<std::string>;

Lines Styled(const FlowOptions& options, const std::function<void(Flow&)>& say) {
  Lines lines;
  {
    Flow flow([&](std::string_view line) { lines.emplace_back(line); }, options);
    say(flow);
  }
  return lines;
}

const Style kRedOnBlue = Style::Fg(Colour::kRed).WithBg(Ink::Pc(Colour::kBlue));

TEST(StyleTest, SayAttrWritesTheWordInItsStyle) {
  const Lines lines = Styled({.width = 40}, [](Flow& f) {
    f.Say("a");
    f.SayAttr("yellow", Style::Fg(Colour::kYellow));
    f.Say("word");
  });
  EXPECT_EQ(lines, Lines{"a \x1b[0;93myellow\x1b[0m word"});
}

TEST(StyleTest, BlanksTakeABackgroundOnlyBetweenWordsThatBothHaveIt) {
  const Lines lines = Styled({.width = 40}, [](Flow& f) {
    f.SayAttr("one", kRedOnBlue);
    f.SayAttr("two", kRedOnBlue);
    f.Say("plain");
  });
  EXPECT_EQ(lines, Lines{"\x1b[0;31;44mone two\x1b[0m plain"});
}

TEST(StyleTest, SgrInTheTextTakesNoColumnAndRunsAcrossTheBreak) {
  const Lines lines =
      Styled({.width = 9}, [](Flow& f) { f.Say("\x1b[1;4mbold and under\x1b[22;24m plain"); });
  EXPECT_EQ(lines, (Lines{"\x1b[0;1;4mbold and\x1b[0m", "\x1b[0;1;4munder\x1b[0m", "plain"}));
  for (const std::string& l : lines) EXPECT_LE(Columns(WithoutEscapes(l)), 9u);
}

// A style over several lines, said as SGR in the text or with SayAttr: closed at each
// line's end and opened again at the next line's first character, behind its lead, on the
// lines that lie wholly inside it as well.
struct AcrossCase {
  const char* name;
  FlowOptions options;
  bool say_attr;
  Lines expected;
};

class StyleAcrossLinesTest : public ::testing::TestWithParam<AcrossCase> {};

TEST_P(StyleAcrossLinesTest, EveryLineOfItIsInTheStyle) {
  const AcrossCase& c = GetParam();
  const Lines lines = Styled(c.options, [&](Flow& f) {
    if (c.say_attr) {
      f.Say("x");
      f.SayAttr("a b c d e f g h i j k l m n o p", Style::Fg(Colour::kRed));
      f.Say("end");
    } else {
      f.Say("x \x1b[31ma b c d e f g h i j k l m n o p\x1b[0m end");
    }
  });
  EXPECT_EQ(lines, c.expected);
}

#define RED "\x1b[0;31m"
#define OFF "\x1b[0m"
const Lines kRagged = {"x " RED "a b c" OFF, RED "d e f g" OFF, RED "h i j k" OFF,
                       RED "l m n o" OFF, RED "p" OFF " end"};
// Lines of one gap are never widened; these have three.
const Lines kJustified = {"x " RED "a  b c" OFF, RED "d e  f g" OFF, RED "h i  j k" OFF,
                          RED "l m  n o" OFF, RED "p" OFF " end"};
const AcrossCase kAcrossCases[] = {
    {"SgrRagged", {.width = 8}, false, kRagged},
    {"SayAttrRagged", {.width = 8}, true, kRagged},
    {"SgrJustified", {.width = 8, .justify = true}, false, kJustified},
    {"SayAttrJustified", {.width = 8, .justify = true}, true, kJustified},
    {"BehindTheLead",
     {.width = 8, .indent = 2, .hanging_indent = 1, .prefix = "> "},
     true,
     {"  > x " RED "a b c" OFF, "  >  " RED "d e f" OFF, "  >  " RED "g h i" OFF,
      "  >  " RED "j k l" OFF, "  >  " RED "m n o" OFF, "  >  " RED "p" OFF " end"}},
};
#undef RED
#undef OFF

INSTANTIATE_TEST_SUITE_P(Style, StyleAcrossLinesTest, ::testing::ValuesIn(kAcrossCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(StyleTest, ColoursOfEveryKindAreWritten) {
  const Lines lines = Styled({.width = 40}, [](Flow& f) {
    f.SayAttr("i", Style::Fg(Ink::Index(208)));
    f.SayAttr("r", Style::Bg(Ink::Rgb(1, 2, 3)).Italic().Strike());
    f.SayAttr("p", Style::FromPcAttr(0x9E));
    f.Say("\x1b[38;5;21mj\x1b[48:2::4:5:6mk\x1b[0m");
  });
  EXPECT_EQ(lines, Lines{"\x1b[0;38;5;208mi\x1b[0m \x1b[0;3;9;48;2;1;2;3mr\x1b[0m "
                         "\x1b[0;5;93;44mp\x1b[0m \x1b[0;38;5;21mj\x1b[0;38;5;21;48;2;4;5;6mk"
                         "\x1b[0m"});
}

TEST(StyleTest, PlainOutputDropsTheStylesButKeepsOtherEscapes) {
  const Lines lines = Styled({.width = 40, .colour = false}, [](Flow& f) {
    f.SayAttr("red", Style::Fg(Colour::kRed));
    f.Say("\x1b]8;;https://example.org\x1b\\link\x1b]8;;\x1b\\ and \x1b[31mmore");
  });
  EXPECT_EQ(lines, Lines{"red \x1b]8;;https://example.org\x1b\\link\x1b]8;;\x1b\\ and more"});
}

TEST(StyleTest, EscapesTakeNoColumn) {
  const Lines lines = Styled({.width = 8, .colour = false},
                             [](Flow& f) { f.Say("\x1b]0;title\a\x1b(Babcd efgh ijkl"); });
  EXPECT_EQ(lines, (Lines{"\x1b]0;title\a\x1b(Babcd", "efgh", "ijkl"}));
}

// A style change or an escape between two wide characters leaves the break between them,
// and an opening bracket still keeps its character: the lines are those of the plain text.
TEST(StyleTest, AStyleChangeBetweenWideCharactersKeepsTheBreak) {
  const std::string plain =
      "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x80\x8c\xe6\x96\x87\xe3\x80\x8d";
  const std::vector<std::string> marked = {
      "\xe6\x97\xa5\x1b[31m\xe6\x9c\xac\x1b[0m\xe8\xaa\x9e\xe3\x80\x8c\x1b["
      "1m\xe6\x96\x87\xe3\x80\x8d",
      "\xe6\x97\xa5\x1b]8;;u\x1b\\\xe6\x9c\xac\xe8\xaa\x9e\x1b[7m\x1b["
      "0m\xe3\x80\x8c\xe6\x96\x87\xe3\x80\x8d"};
  for (const std::size_t width : {2u, 3u, 4u, 5u, 6u}) {
    const Lines expected = Styled({.width = width}, [&](Flow& f) { f.Say(plain); });
    for (const std::string& text : marked) {
      SCOPED_TRACE(std::to_string(width) + ": " + text);
      Lines lines = Styled({.width = width}, [&](Flow& f) { f.Say(text); });
      for (std::string& l : lines) l = WithoutEscapes(l);
      EXPECT_EQ(lines, expected);
    }
  }
}

TEST(StyleTest, ThePcAttributeMapsToTheSixteenColours) {
  EXPECT_TRUE(Style::FromPcAttr(0x07).Plain());
  EXPECT_EQ(Style::FromPcAttr(0x1E), Style::Fg(Colour::kYellow).WithBg(Ink::Pc(Colour::kBlue)));
  EXPECT_EQ(Style::FromPcAttr(0x87), Style().Blink());
  char sgr[flow::kMaxStyleSgrBytes];
  EXPECT_EQ(std::string(sgr, flow::WriteStyleSgr(Style::FromPcAttr(0x4F), sgr)), "\x1b[0;97;41m");
}

}  // namespace
}  // namespace orato::testing
