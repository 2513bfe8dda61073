// The formatter object, its defaults, its setters and the library's own instance.
#include <gtest/gtest.h>

#include "tests/formatter/formatter_fixture.h"

namespace orato::testing {
namespace {

// Constant-initialised with every value given, as a program's own formatters are.
constinit SayOb Declared{1, 1, 0, 79, true, 0x0a, 0x0b};

struct Settings {
  int indent, width;
  bool justify;
  int attr, run_attr;
  friend bool operator==(const Settings&, const Settings&) = default;
};

Settings Of(const SayOb& f) {
  return {f.Indent(), f.Width(), f.JustifyFlag(), f.Attr(), f.RunAttr()};
}

// Tests here share the library's globals CurrentAttr and Simon, so each one that depends on a
// global value sets it before building or resetting a formatter.
class SettingsTest : public FormatterTest {};

TEST_F(SettingsTest, EveryValueCanBeGivenAtCompileTime) {
  EXPECT_EQ(Of(Declared), (Settings{0, 79, true, 0x0a, 0x0b}));
  EXPECT_EQ(Declared.Tag1(), 1);
  EXPECT_EQ(Declared.Tag2(), 1);
  EXPECT_TRUE(Declared.Buf().Empty());
}

// The defaults are indent 5, width 70 and justify on; both attributes come from CurrentAttr when
// the call is made, so it must be set first. Resetting replaces all five values and drops the
// pending text.
TEST_F(SettingsTest, InitAndInitDefaultsTakeTheCurrentAttribute) {
  CurrentAttr = 14;
  const SayOb made;
  EXPECT_EQ(Of(made), (Settings{5, 70, true, 14, 14}));
  EXPECT_TRUE(made.Buf().Empty());

  SayOb reset{1, 2, 9, 9, false, 1, 2};
  reset.Say("pending");
  reset.InitDefaults();
  EXPECT_EQ(Of(reset), (Settings{5, 70, true, 14, 14}));
  EXPECT_TRUE(reset.Buf().Empty());
}

TEST_F(SettingsTest, SettersStoreTheirValueOnly) {
  SayOb f{0, 0, 1, 20, false, 0x07, 0x3C};
  f.Say("pending");
  const Text pending = f.Buf();

  // SetParams takes the attribute before the justify flag, the reverse of the constructor's order.
  // It leaves RunAttr alone, hence 0x3C in every comparison below.
  f.SetParams(10, 60, 10, true);
  EXPECT_EQ(Of(f), (Settings{10, 60, true, 10, 0x3C}));
  f.JustOff();
  EXPECT_FALSE(f.JustifyFlag());
  f.JustOn();
  EXPECT_TRUE(f.JustifyFlag());
  f.SetIndent(3);
  f.SetWidth(40);
  f.SetAttr(0x1E);
  EXPECT_EQ(Of(f), (Settings{3, 40, true, 0x1E, 0x3C}));
  EXPECT_EQ(f.Buf(), pending);
  EXPECT_EQ(screen().At(1, 1).ch, ' ') << "nothing written";
}

// The colour travels with the text in the buffer: "aa" fills columns 1 and 2 in 0x07, the join
// blank is column 3, and "bb" fills 4 and 5 in 0x4F.
TEST_F(SettingsTest, PendingTextKeepsTheAttributeItWasAppendedWith) {
  SayOb f{0, 0, 1, 40, false, 0x07, 0x07};
  f.Say("aa");
  f.SetAttr(0x4F);
  f.Say("bb");
  f.SayLn("");
  EXPECT_EQ(RowText(1, 1, 6), "aa bb ");
  EXPECT_EQ(screen().At(1, 1).attr, 0x07);
  EXPECT_EQ(screen().At(1, 2).attr, 0x07);
  EXPECT_EQ(screen().At(1, 4).attr, 0x4F);
  EXPECT_EQ(screen().At(1, 5).attr, 0x4F);
}

TEST_F(SettingsTest, InitDefaultsKeepsADescendantsOutput) {
  RecordingSayOb f{0, 0, 9, 9, false, 1, 1};
  f.InitDefaults();
  EXPECT_EQ(Of(f), (Settings{5, 70, true, 0x07, 0x07}));
  f.SayLn("kept");
  EXPECT_EQ(f.lines, std::vector<std::string>{"{07}kept"});
  // Column 5 is the default indent, where "kept" would start if the reset had put back the base
  // class's output.
  EXPECT_EQ(screen().At(1, 5).ch, ' ') << "nothing reached the screen";
}

TEST_F(SettingsTest, StartFormatterMakesSimonWithTheAttributeOfThatMoment) {
  // Simon gets settings unlike the defaults and pending text, so that the checks can tell a fresh
  // start from an untouched object. Finding "Simon" at column 5 also shows that "left over" was
  // not joined in front.
  Simon.SetParams(1, 60, 3, false);
  Simon.Say("left over");
  CurrentAttr = 0x0E;
  StartFormatter();
  EXPECT_EQ(Of(Simon), (Settings{5, 70, true, 0x0E, 0x0E}));
  EXPECT_TRUE(Simon.Buf().Empty());
  Simon.SayLn("Simon");
  EXPECT_EQ(RowText(1, 5, 5), "Simon");
  EXPECT_EQ(screen().At(1, 5).attr, 0x0E);
}

}  // namespace
}  // namespace orato::testing
