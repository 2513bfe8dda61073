// Justification: exact blank counts in both directions, paragraph indents, repeated
// passes, and the lines that no pass can widen.
#include <gtest/gtest.h>

#include <latch>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "orato/formatter/blank_spread.h"
#include "tests/formatter/formatter_fixture.h"

namespace orato::testing {
namespace {

// Pins down how Justify widens a line by inserting blanks, and how ForwardPass picks the side a
// pass starts from. A pass that runs flips the flag, so a test sets it or relies on the fixture's
// false, then checks both the text and the flag left behind. Further tests hold SpreadBlanks to
// its rule, show that the flag is shared by formatters but separate for threads, and follow a
// paragraph out of the buffer.
std::string Blanks(int n) {
  return std::string(n, ' ');
}

class JustifyTest : public FormatterTest {};

TEST_F(JustifyTest, SpreadsBlanksInTheDirectionOfThePass) {
  struct Case {
    const char* what;
    int width;
    bool forward;  // before
    Text line;
    std::string want;
    bool forward_after;
  };
  const Text indented = Of(Blanks(5) + "Hello world, this is it");
  // The third case, traced: 11 columns need 9 more. From the right, 3 blanks take 2, making gaps
  // of 2, 2 and 1; from the left, those 5 take 4, making 3, 4 and 2; from the right again, those 9
  // take the last 3, making 4, 5 and 3. Three flips leave the flag true.
  const Case cases[] = {
      {"right to left leaves the last gap", 26, false, "one two three four five",
       "one  two  three  four five", true},
      {"left to right leaves the first gap", 26, true, "one two three four five",
       "one two  three  four  five", false},
      {"three passes; equal fractions insert nothing", 20, false, "aa bb cc dd",
       "aa" + Blanks(4) + "bb" + Blanks(5) + "cc" + Blanks(3) + "dd", true},
      {"an indent at 1 keeps its five blanks, right to left", 30, false, indented,
       Blanks(5) + "Hello  world, this  is it", true},
      {"an indent at 1 keeps its five blanks, left to right", 30, true, indented,
       Blanks(5) + "Hello world,  this is  it", false},
      {"an indent behind a code grows", 20, false, Code(0x07) + Of(Blanks(5) + "aa bb cc dd"),
       Shown(Code(0x07)) + Blanks(7) + "aa  bb  cc dd", true},
      {"one gap and an indent: the indent takes most of the width", 20, false,
       Of(Blanks(5) + "x y"), Blanks(11) + "x" + Blanks(7) + "y", true},
      {"a fruitless pass is followed by the other direction", 10, false, Text("ab cd") + Code(0x20),
       "ab   cd{20}" + Blanks(3), false},
  };
  for (const Case& c : cases) {
    RecordingSayOb f{0, 0, 1, static_cast<std::uint8_t>(c.width), true, 0x07, 0x07};
    ForwardPass = c.forward;
    EXPECT_EQ(Shown(f.Justify(c.line)), c.want) << c.what;
    EXPECT_EQ(ForwardPass, c.forward_after) << c.what;
  }
}

TEST_F(JustifyTest, LeavesLinesAloneThatNeedNothingOrCannotBeWidened) {
  struct Case {
    const char* what;
    int width;
    bool justify;
    Text line;
  };
  // A single gap cannot grow: the first blank a pass meets gets nothing, from either side.
  const Case cases[] = {
      {"justification off", 20, false, "a b c"},
      {"already at the width", 11, true, "abcde fghij"},
      {"longer than the width", 5, true, "abc def"},
      {"two words", 20, true, "two words"},
      {"one word", 20, true, "oneword"},
      {"a code alone", 10, true, Code(0x4F)},
      {"an indent and one word", 20, true, Of(Blanks(5) + "word")},
  };
  for (bool forward : {false, true}) {
    for (const Case& c : cases) {
      RecordingSayOb f{0, 0, 1, static_cast<std::uint8_t>(c.width), c.justify, 0x07, 0x07};
      ForwardPass = forward;
      EXPECT_EQ(f.Justify(c.line), c.line) << c.what;
      // A line left alone uses up no turn, so the next widened line still gets the direction that
      // was due.
      EXPECT_EQ(ForwardPass, forward) << c.what;
    }
  }
}

TEST_F(JustifyTest, APassInsertsWhereTheShareOfBlanksMetPassesTheShareInserted) {
  // The rule as a pass meets the blanks one by one, against SpreadBlanks's sums, for every
  // pass of up to 40 blanks: more needed than blanks, fewer, none, and passes that stop
  // short of the blanks counted.
  for (int g = 0; g <= 40; ++g) {
    for (int n = -1; n <= 45; ++n) {
      for (int m = 0; m <= g + 1; ++m) {
        std::vector<std::pair<int, int>> want;
        for (int seen = 0, inserted = 0; seen < m; ++seen) {
          // The shares seen/g and inserted/n, compared by cross-multiplying to stay in integers.
          // With g = 4 and n = 3 the tests are 0 > 0, 3 > 0, 6 > 4 and 9 > 8, so all blanks but
          // the first get one. A blank gets at most one per pass, however large n is.
          if (seen * n > inserted * g) want.emplace_back(inserted++, seen);
        }
        std::vector<std::pair<int, int>> got;
        const int count =
            SpreadBlanks(g, n, m, [&](int j, int seen) { got.emplace_back(j, seen); });
        ASSERT_EQ(got, want) << g << " blanks, " << n << " needed, " << m << " met";
        ASSERT_EQ(count, static_cast<int>(got.size()));
      }
    }
  }
}

TEST_F(JustifyTest, FormattersShareOneAlternation) {
  RecordingSayOb first{0, 0, 1, 26, true, 0x07, 0x07};
  RecordingSayOb second{0, 0, 1, 26, true, 0x07, 0x07};
  EXPECT_EQ(first.Justify("one two three four five").Str(), "one  two  three  four five");
  // The first formatter's pass left the flag true, so the same text now widens from the left.
  EXPECT_EQ(second.Justify("one two three four five").Str(), "one two  three  four  five");
  EXPECT_FALSE(ForwardPass);
}

// Justified paragraphs whose every line depends on the direction left by the one before.
std::vector<std::string> FormatOnThisThread() {
  RecordingSayOb f{0, 0, 1, 31, true, 0x07, 0x07};
  static const char* const kWords[] = {"a", "bb", "ccc", "dddd", "e.", "ff,", "ggggg"};
  for (int i = 0; i < 4000; ++i) {
    if (i % 97 == 0) {
      f.SayPara(kWords[i % 7]);
    } else {
      // The i / 7 term shifts the pattern after seven words, so this index repeats only after 49.
      f.Say(kWords[(i * 5 + i / 7) % 7]);
    }
  }
  f.SayLn("");
  return f.lines;
}

TEST_F(JustifyTest, EachThreadHasItsOwnAlternation) {
  std::vector<std::string> fresh;
  // The reference also comes from a new thread, so it starts from the same initial direction as
  // the threads below and leaves this thread's flag untouched.
  std::thread([&] { fresh = FormatOnThisThread(); }).join();
  ASSERT_GT(fresh.size(), 500u);

  constexpr int kThreads = 6;
  // Sized before the threads start: each writes its own element, so no lock is needed, and nothing
  // reads them until the joins.
  std::vector<std::vector<std::string>> got(kThreads);
  std::latch start(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      start.arrive_and_wait();
      got[t] = FormatOnThisThread();
    });
  }
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(got[t], fresh) << "thread " << t;
  EXPECT_FALSE(ForwardPass) << "the other threads' passes leave this thread's direction alone";
}

TEST_F(JustifyTest, LinesOutOfTheBufferAreWidenedToTheWidthAroundTheirCodes) {
  RecordingSayOb f{0, 0, 1, 20, true, 0x07, 0x07};
  f.SayPara("aa bb cc dd eeeeee");
  ASSERT_EQ(f.lines.size(), 2u);
  EXPECT_EQ(f.lines[0], "{07}") << "the paragraph's blank line is not widened";
  // The 16 columns grow to 20. The code in front keeps the indent from starting at position 1, so
  // its blanks take part and two of the four new ones land there.
  EXPECT_EQ(f.lines[1], "{07}" + Blanks(7) + "aa  bb  cc dd");
  EXPECT_EQ(Shown(f.Buf()), "eeeeee");
}

}  // namespace
}  // namespace orato::testing
