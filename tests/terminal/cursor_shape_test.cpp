#include "platform/terminal/cursor_shape.h"

#include <gtest/gtest.h>

#include "platform/terminal/cursor_shape_query.h"

namespace orato::platform {
namespace {

TEST(CursorShapeTest, TerminalShapesBecomePcShapesAndBack) {
  struct Case {
    int decscusr;
    Adapter adapter;
    std::uint16_t pc;
    int back;  // blinking, as the PC's cursor is
  };
  const Case cases[] = {
      {0, Adapter::kColour, 0x0607, 3},     {1, Adapter::kColour, 0x0007, 1},
      {2, Adapter::kColour, 0x0007, 1},     {3, Adapter::kColour, 0x0607, 3},
      {4, Adapter::kColour, 0x0607, 3},     {5, Adapter::kColour, 0x0407, 5},
      {6, Adapter::kColour, 0x0407, 5},     {0, Adapter::kMonochrome, 0x0B0C, 3},
      {2, Adapter::kMonochrome, 0x000D, 1}, {6, Adapter::kMonochrome, 0x070D, 5},
      {9, Adapter::kColour, 0x0607, 3},  // unknown codes: the default
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PcShapeOf(c.decscusr, c.adapter), c.pc) << c.decscusr;
    EXPECT_EQ(DecscusrOf(c.pc, c.adapter), c.back) << c.decscusr;
  }
  EXPECT_EQ(DecscusrOf(0x2000, Adapter::kColour), std::nullopt);  // hidden
  EXPECT_EQ(DecscusrOf(0x0700, Adapter::kColour), std::nullopt);  // start past end
  EXPECT_EQ(DecscusrOf(0x0107, Adapter::kColour), 1);
}

TEST(CursorShapeTest, TheShapeFoundIsGivenBackExactly) {
  const CursorShapes steady_block(2, Adapter::kColour);
  EXPECT_EQ(steady_block.start_shape(), 0x0007);
  EXPECT_EQ(steady_block.CodeFor(0x0007), 2);  // not the 1 that the shape alone gives
  EXPECT_EQ(steady_block.CodeFor(0x0607), 3);
  const CursorShapes unknown(std::nullopt, Adapter::kColour);
  EXPECT_EQ(unknown.CodeFor(unknown.start_shape()), std::nullopt);
  EXPECT_EQ(unknown.CodeFor(0x0007), 1);
}

TEST(QueryRepliesTest, FindsTheShapeAndTheEndAndKeepsWhatWasTyped) {
  struct Case {
    const char* input;
    std::optional<int> shape;
    bool answered;
    const char* typed;
  };
  const Case cases[] = {
      {"\x1bP1$r2 q\x1b\\\x1b[?64;1;2c", 2, true, ""},       // xterm
      {"\x1b[?1;2c", std::nullopt, true, ""},                // no DECRQSS
      {"\x1bP0$r\x1b\\\x1b[?62c", std::nullopt, true, ""},   // refused
      {"a\x1bP1$r6 q\x1b\\b\x1b[?1;2cxy", 6, true, "abxy"},  // typed around it
      {"\x1b[A\x1b[?1;2c", std::nullopt, true, "\x1b[A"},    // a key, not a reply
      {"\x1b[?0u\x1b[?62;c", std::nullopt, true, ""},        // kitty's reply as well
      {"\x1bP1$r2 q\x1b\\", 2, false, ""},                   // the end still to come
      {"\x1b\x1b[?1;2c", std::nullopt, true, "\x1b"},        // Esc typed
      {"\x1bPx\x1bq", std::nullopt, false, "\x1bq"},         // Esc cancels the string
  };
  for (const Case& c : cases) {
    QueryReplies r;
    r.Feed(c.input);
    r.Finish();
    EXPECT_EQ(r.cursor_shape(), c.shape) << c.input;
    EXPECT_EQ(r.answered(), c.answered) << c.input;
    EXPECT_EQ(r.typed(), c.typed) << c.input;
  }
}

TEST(QueryRepliesTest, AReplySplitOverReadsIsStillOne) {
  QueryReplies r;
  const std::string reply = "\x1bP1$r4 q\x1b\\\x1b[?1;2c";
  for (char b : reply) {
    EXPECT_FALSE(r.answered());
    r.Feed(std::string_view(&b, 1));
  }
  EXPECT_TRUE(r.answered());
  EXPECT_EQ(r.cursor_shape(), 4);
  EXPECT_EQ(r.typed(), "");
}

TEST(QueryRepliesTest, OnlyWholeRepliesAreTakenForALateAnswer) {
  bool answered = false;
  EXPECT_TRUE(OnlyReplies("\x1bP1$r2 q\x1b\\\x1b[?1;2c", answered));
  EXPECT_TRUE(answered);
  EXPECT_TRUE(OnlyReplies("\x1bP1$r2 q\x1b\\", answered));
  EXPECT_FALSE(answered);
  EXPECT_FALSE(OnlyReplies("\x1bP", answered));  // Alt-Shift-P, or half a reply
  EXPECT_FALSE(OnlyReplies("\x1b[?1;2cx", answered));
  EXPECT_FALSE(OnlyReplies("x", answered));
}

}  // namespace
}  // namespace orato::platform
