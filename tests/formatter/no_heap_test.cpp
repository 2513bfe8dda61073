// Nothing in the text buffer or the formatter may allocate: this program's own
// operator new counts every allocation made while a workload of all their operations runs.
#include <gtest/gtest.h>

#include "tests/support/allocation_counter.h"

#include "orato/console/screen_services.h"
#include "orato/formatter/say_ob.h"
#include "orato/platform/machine.h"
#include "orato/textbuf/text_functions.h"
#include "orato/textbuf/text_line.h"

namespace orato {
namespace {

// Opens the internal operations; drops every second line, writes the others.
class Workload : public SayOb {
 public:
  using SayOb::CutLine;
  using SayOb::EffectiveWidth;
  using SayOb::FeedText;
  using SayOb::Justify;
  using SayOb::SayOb;
  void PutIndented(Text text) override {
    if (++lines_ % 2 == 0) SayOb::PutIndented(text);
  }

 private:
  int lines_ = 0;
};

// Adds lengths, positions and flags into one sum that is returned, so that the work has a visible
// result the caller can check.
int RunTextOperations() {
  int sink = 0;
  Text t = "The quick brown fox";
  t += " jumps";
  t = t + Text::Char('!');
  t.Insert("@new", 5);
  t.Delete(1, 2);
  sink += t.Copy(3, 4).Length() + Pos("fox", t);
  sink += StripLead("   a ", ' ').Length() + StripTrail(" a   ", ' ').Length();
  sink += SubText(t, 2, 255).Length();
  ReplaceFirst(t, "@NEW", "     ");
  sink += EndsSentence('.') + EndsSentence(',');
  TextLine line;
  line.AppendText("  some text  ");
  line.TrimEnd(' ');
  line.TrimBoth(' ');
  line.ReplaceIn("TEXT", "words \x82\x8A");
  // Here the line is both source and destination of the append.
  line.AppendText(line.Buf());
  sink += line.Slice(2, 9).Length();
  return sink;
}

void RunFormatterOperations() {
  StartFormatter();
  Simon.SayLn("Simon speaks.");
  Workload f;
  f.InitDefaults();
  f.SetParams(3, 40, 0x1E, true);
  for (int round = 0; round < 3; ++round) {
    f.SayPara("A paragraph that runs on for a while, so that several lines fill up.");
    f.Say("More text with a");
    f.SayAttr("coloured", 0x4F);
    f.Say(Text("word and ") + f.AttrStr("letters", 0x2A) + " inside.");
    // From the second round on the width is 20, so the 40 letters at the end fit on no line and
    // must be cut hard.
    f.Say("@NEW  A marked paragraph, then a long word: abcdefghijklmnopqrstuvwxyzabcdefghijklmn");
    f.SayLn("The end.");
    f.JustOff();
    f.SetIndent(0);
    // Width 0 counts as 1, so the first round cuts the text letter by letter, while 254 lies next
    // to the 255 bytes a text can hold.
    f.SetWidth(static_cast<std::uint8_t>(round == 0 ? 0 : 254));
    f.Say("Narrow or wide, it ends.");
    f.SayLn("");
    f.JustOn();
    f.SetWidth(20);
    f.SetAttr(0x07);
  }
  f.FeedText("fed directly and long enough to be cut");
  (void)f.CutLine(f.EffectiveWidth(f.Buf()));
  (void)f.Justify("aa bb cc dd");
  f.PutLine(Text("ab") + Text::Char(SayOb::kMarker) + Text::Char(0x4E) + "cd");
}

TEST(NoHeapTest, TextAndFormatterOperationsNeverAllocate) {
  // The machine is reset before counting starts, so nothing the reset does can enter the count.
  platform::ResetMachine();
  CurrentAttr = 0x07;
  testing::StartCountingAllocations();
  const int sink = RunTextOperations();
  RunFormatterOperations();
  EXPECT_EQ(testing::StopCountingAllocations(), 0);
  EXPECT_GT(sink, 0);
  EXPECT_NE(platform::Pc().screen.At(1, 1).ch, 0) << "the workload wrote to the screen";
}

// A counter stuck at 0 would let the test above pass, so here one known allocation must be counted
// as exactly 1.
TEST(NoHeapTest, TheCounterSeesAnAllocation) {
  testing::StartCountingAllocations();
  // Kept through a volatile, so that an optimizer may not leave the allocation out.
  int* volatile p = new int(7);
  // The count is taken before the delete and the check, so that only the new lies between start
  // and stop.
  const int seen = testing::StopCountingAllocations();
  delete p;
  EXPECT_EQ(seen, 1);
}

}  // namespace
}  // namespace orato
