// The frame of the demonstration: the opening, nine waits, the closing lines, and
// every page on the screen whole.
#include <gtest/gtest.h>

#include <string>

#include "orato/console/screen_services.h"
#include "orato/formatter/say_ob.h"
#include "tests/demo/demo_capture.h"

namespace orato::testing {
namespace {

const std::string kBlankRow(80, ' ');

// What row 1 holds at each wait: nothing has scrolled off while the page was written.
const char* const kFirstRows[] = {
    "Orato demonstration begins here:",
    "How it works:",
    "How to send formatted text to the screen:",
    "How to start a new paragraph:",
    "How to set the margins and attributes:",
    "How to turn justification on and off:",
    "More about Attributes:",
    "The other way to set the attribute (cont'd):",
    "Conclusion:",
};

TEST(RunDemo, WaitsNineTimesWithThePageWholeAndTheCursorHidden) {
  const DemoCapture& run = CaptureDemo();
  ASSERT_EQ(run.waits.size(), 9u);
  for (int w = 0; w < 9; ++w) {
    SCOPED_TRACE("wait " + std::to_string(w + 1));
    const golden::Screen& s = run.waits[w];
    const std::string first = kFirstRows[w];
    EXPECT_EQ(s.RowText(1), first + std::string(80 - first.size(), ' '));
    EXPECT_FALSE(s.cursor_visible);
    EXPECT_EQ(s.cursor_col, 1);
  }
}

TEST(RunDemo, OpensInYellowAndClosesBelowTheFinalPrompt) {
  const DemoCapture& run = CaptureDemo();
  ASSERT_EQ(run.waits.size(), 9u);
  const golden::Screen& page1 = run.waits[0];
  EXPECT_EQ(page1.At(1, 1).attr, 0x0e);
  EXPECT_EQ(page1.RowText(2), kBlankRow);

  const golden::Screen& final_prompt = run.waits[8];
  const int row = final_prompt.cursor_row;
  EXPECT_EQ(final_prompt.RowText(row, 27, 27), "Press any key to exit demo.");
  EXPECT_EQ(final_prompt.At(row, 27).attr, 0x0c);

  // The screen is not cleared after the key: two line ends, then the closing lines,
  // without a scroll (the heading of page 9 is still on row 1).
  const golden::Screen& end = run.end;
  EXPECT_EQ(end.RowText(1, 1, 11), "Conclusion:");
  EXPECT_EQ(end.RowText(row, 27, 27), "Press any key to exit demo.");
  EXPECT_EQ(end.RowText(row + 1), kBlankRow);
  EXPECT_EQ(end.RowText(row + 2, 1, 29), "This ends the demonstration. ");
  EXPECT_EQ(end.RowText(row + 3, 1, 50), "The normal text attribute has not been disturbed. ");
  EXPECT_EQ(end.At(row + 2, 1).attr, 0x0e);
  EXPECT_EQ(end.At(row + 3, 1).attr, 0x0e);
  EXPECT_EQ(end.cursor_row, row + 4);
  EXPECT_EQ(end.cursor_col, 1);
  EXPECT_FALSE(end.cursor_visible);
}

TEST(RunDemo, SimonStartsInTheYellowThatInitConsoleSetNotInTheScreensAttribute) {
  const DemoCapture& run = CaptureDemo();
  ASSERT_EQ(run.waits.size(), 9u);
  // The screen's attribute at start-up, which Simon would take before InitConsole.
  ASSERT_EQ(StartupAttr, 0x07);
  EXPECT_EQ(Simon.Attr(), 0x0e);
  EXPECT_EQ(Simon.RunAttr(), 0x0e);
}

}  // namespace
}  // namespace orato::testing
