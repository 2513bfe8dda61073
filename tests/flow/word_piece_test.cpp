// A word-sized piece takes the engine's short way only when it is plain: one byte that
// needs the whole way (a blank, a control, DEL, a byte beyond ASCII, a mark), at any place
// in a word of any length the short way takes, must still be seen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/flow/flow_capture.h"

namespace orato::testing {
namespace {

using Lines = std::vector<std::string>;

std::string As(std::size_t n) {
  return std::string(n, 'a');
}

TEST(WordPieceTest, AByteThatIsNoPlainWordsIsSeenAtEveryPlace) {
  for (std::size_t n = 1; n <= 70; ++n) {
    for (std::size_t i = 0; i <= n; ++i) {
      const std::string head = As(i);
      const std::string tail = As(n - i);
      const std::string at = "n " + std::to_string(n) + ", at " + std::to_string(i);
      // A blank inside is a place to break.
      if (i > 0 && i < n) {
        EXPECT_EQ(FlowLines({.width = n}, {{Call::kSay, head + ' ' + tail}}), (Lines{head, tail}))
            << at;
      }
      // A control or DEL takes no column, nor does a byte beyond ASCII that continues a
      // character: the n columns fit a line of n.
      for (const std::string special : {"\x01", "\x7f", "\xc3\xa9"}) {
        const Lines lines = FlowLines({.width = n + (special.size() > 1 ? 1 : 0)},
                                      {{Call::kSay, head + special + tail}});
        EXPECT_EQ(lines.size(), 1u) << at << ", byte " << int(special[0] & 0xFF);
      }
      // The mark becomes five blanks, and a paragraph starts where they begin it.
      const Lines marked =
          FlowLines({.width = 200}, {{Call::kSay, "x"}, {Call::kSay, head + "@NEW" + tail}});
      const std::string text = tail.empty() ? head : head + "     " + tail;
      const Lines expected = i < 3 ? Lines{"x", text} : Lines{"x " + text};
      EXPECT_EQ(marked, expected) << at;
    }
  }
}

}  // namespace
}  // namespace orato::testing
