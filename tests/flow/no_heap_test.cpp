// Once warmed up, the engine allocates nothing per line: this program's own operator new
// counts the allocations made while a long run of mixed, styled text is formatted.
#include <gtest/gtest.h>

#include "tests/support/allocation_counter.h"

#include <string>

#include "orato/flow/flow.h"

namespace orato {
namespace {

void Paragraphs(Flow& flow, int count) {
  for (int i = 0; i < count; ++i) {
    flow.SayPara(
        "A paragraph of running text, café, naïve, 日本語のテキスト, \U0001F44D\U0001F3FD,");
    flow.Say("with a \x1b[1;31mstyled\x1b[0m word and an \x1b]8;;x\x1b\\escape\x1b]8;;\x1b\\,");
    flow.SayAttr("coloured", Style::Fg(Colour::kYellow).WithBg(Ink::Rgb(1, 2, 3)));
    flow.Say(
        "and a word too long for any line: abcdefghijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz");
    flow.SayLn("The end.");
  }
}

TEST(FlowNoHeapTest, NoAllocationPerLineOnceWarmWithEitherBreakRule) {
  for (const Fit fit : {Fit::kGreedy, Fit::kBest}) {
    long lines = 0;
    Flow flow([&](std::string_view) { ++lines; },
              {.width = 40, .indent = 2, .justify = true, .fit = fit});
    Paragraphs(flow, 3);
    const long warm = lines;
    testing::StartCountingAllocations();
    Paragraphs(flow, 200);
    EXPECT_EQ(testing::StopCountingAllocations(), 0) << "fit " << static_cast<int>(fit);
    EXPECT_GT(lines - warm, 1000);
  }
}

TEST(FlowNoHeapTest, TheCounterSeesAnAllocation) {
  testing::StartCountingAllocations();
  // Kept through a volatile, so that an optimizer may not leave the allocation out.
  std::string* volatile p = new std::string(100, 'x');
  const int seen = testing::StopCountingAllocations();
  delete p;
  EXPECT_GE(seen, 1);
}

}  // namespace
}  // namespace orato
