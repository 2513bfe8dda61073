#include "orato/platform/terminal/startup_query.h"

#include <gtest/gtest.h>

#include <string>

namespace orato::platform {
namespace {

TEST(QueryRepliesTest, FindsTheShapeAndTheEndAndPassesOnWhatIsForTheKeys) {
  struct Case {
    const char* input;
    std::optional<int> shape;
    bool answered;
    const char* keys;
  };
  const Case cases[] = {
      {"\x1bP1$r2 q\x1b\\\x1b[?64;1;2c", 2, true, ""},       // xterm
      {"\x1b[?1;2c", std::nullopt, true, ""},                // no DECRQSS
      {"\x1bP0$r\x1b\\\x1b[?62c", std::nullopt, true, ""},   // refused
      {"a\x1bP1$r6 q\x1b\\b\x1b[?1;2cxy", 6, true, "abxy"},  // typed around it
      {"\x1b[A\x1b[?1;2c", std::nullopt, true, "\x1b[A"},    // a key, not a reply
      {"\x1b[1;5A", std::nullopt, false, "\x1b[1;5A"},       // one with parameters
      // kitty: the flags reply is the keyboard's, which reads it itself
      {"\x1b[?0u\x1bP1$r2 q\x1b\\\x1b[?62;c", 2, true, "\x1b[?0u"},
      {"\x1bP1$r2 q\x1b\\", 2, false, ""},               // the end still to come
      {"\x1b\x1b[?1;2c", std::nullopt, true, "\x1b"},    // Esc typed
      {"\x1bP1$r2\x1bq", std::nullopt, false, "\x1bq"},  // Esc cancels the string
      {"\x1bPx", std::nullopt, false, "\x1bPx"},         // Alt+Shift+P, then x
      {"\x1b[?6x", std::nullopt, false, "\x1b[?6x"},     // no answer has an x
  };
  for (const Case& c : cases) {
    QueryReplies r;
    r.Feed(c.input);
    r.Finish();
    EXPECT_EQ(r.cursor_shape(), c.shape) << c.input;
    EXPECT_EQ(r.answered(), c.answered) << c.input;
    EXPECT_EQ(r.keys(), c.keys) << c.input;
  }
}

TEST(QueryRepliesTest, AReplySplitOverReadsIsStillOne) {
  QueryReplies r;
  const std::string reply = "\x1b[?0u\x1bP1$r4 q\x1b\\\x1b[?1;2c";
  for (char b : reply) {
    EXPECT_FALSE(r.answered());
    r.Feed(std::string_view(&b, 1));
  }
  EXPECT_TRUE(r.answered());
  EXPECT_EQ(r.cursor_shape(), 4);
  EXPECT_EQ(r.keys(), "\x1b[?0u");
}

// After the time-out the same sorting goes on read by read: the late answer, cut
// anywhere and mixed with keys, gives none, and whatever follows its end is keys.
TEST(QueryRepliesTest, ALateAnswerAmongKeysGivesNoKeys) {
  QueryReplies r;
  r.Feed("x\x1bP1$r");
  EXPECT_EQ(r.TakeKeys(), "x");
  EXPECT_TRUE(r.partial());
  r.Feed("2 q\x1b\\\r\x1b[");
  EXPECT_EQ(r.TakeKeys(), "\r");
  r.Feed("?1;2c\x1bP");
  EXPECT_TRUE(r.answered());
  EXPECT_EQ(r.cursor_shape(), 2);
  EXPECT_EQ(r.TakeKeys(), "\x1bP");  // Alt-Shift-P, once the answer is complete
  EXPECT_EQ(r.keys(), "");
}

// However long the rest of an answer takes, its start is never a key; only what a key
// may also begin with becomes one when nothing follows.
TEST(QueryRepliesTest, TheStartOfAnAnswerIsHeldThroughAnyPause) {
  const std::string answer = "\x1bP1$r2 q\x1b\\\x1b[?62;1c";
  QueryReplies r;
  for (std::size_t i = 0; i < answer.size(); ++i) {
    SCOPED_TRACE(i);
    r.Feed(answer.substr(i, 1));
    const std::string held = answer.substr(0, i + 1);
    const bool may_be_key =
        held.ends_with("\x1b") || held.ends_with("\x1bP") || held.ends_with("\x1b[");
    EXPECT_EQ(r.MayBeKey(), may_be_key && !held.ends_with("q\x1b"));
    if (!r.MayBeKey()) r.Finish();  // a pause: nothing may become a key
    EXPECT_EQ(r.keys(), "");
  }
  EXPECT_TRUE(r.answered());
  EXPECT_EQ(r.cursor_shape(), 2);
}

TEST(QueryRepliesTest, HeldBytesThatNothingCompletesAreKeys) {
  QueryReplies r;
  r.Feed("\x1bP");  // Alt-Shift-P typed before the answer came
  EXPECT_EQ(r.TakeKeys(), "");
  r.Finish();
  EXPECT_FALSE(r.partial());
  EXPECT_EQ(r.TakeKeys(), "\x1bP");
  EXPECT_FALSE(r.answered());
}

}  // namespace
}  // namespace orato::platform
