// The pending text's classic measure beside the classic rule worked out from the positions
// of the pieces' codes, and its shortcut beside the measure, through pieces added and lines
// taken away.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "orato/flow/line_breaker.h"
#include "orato/flow/pending_line.h"

namespace orato::flow {
namespace {

struct Code {
  std::size_t offset;
  std::size_t position;  // of its first byte
};

// The classic rule: a code counts while its first byte stands within the limit so far, and
// each one counted moves the limit on by two, up to the largest width.
std::size_t ClassicRule(const std::vector<Code>& codes, std::size_t width) {
  std::size_t limit = width;
  for (const Code& c : codes) {
    if (c.position + 1 > limit) break;
    limit = limit < SIZE_MAX - 2 ? limit + 2 : SIZE_MAX;
  }
  return limit;
}

TEST(PendingLineTest, TheClassicMeasureAndItsShortcutKeepTheClassicRule) {
  std::mt19937 rng(11);
  const auto pick = [&](std::size_t lo, std::size_t hi) {
    return std::uniform_int_distribution<std::size_t>(lo, hi)(rng);
  };
  PendingLine p;
  std::vector<Code> codes;
  std::size_t held = 0;
  for (int step = 0; step < 4000; ++step) {
    const std::size_t kind = pick(0, 9);
    if (kind < 5) {
      const std::size_t join = p.Bytes().empty() ? 0 : pick(0, 2);
      const std::string word(pick(1, 8), 'w');
      codes.push_back({p.Bytes().size() + join, p.Positions() + join});
      p.AddJoinedWord(join, word.data(), word.size());
    } else if (kind < 7) {
      codes.push_back({p.Bytes().size(), p.Positions()});
      p.BeginPiece();
      const std::string text =
          std::string(pick(0, 2), ' ') + "ab cd" + std::string(pick(0, 2), ' ');
      held = 0;
      p.AddAsciiText(text.data(), text.size(), held);
    } else if (kind < 8) {
      // Blanks, or a piece with nothing in it yet, whose code stands at the end.
      if (pick(0, 1) == 0) {
        p.AddBlanks(pick(1, 3));
      } else {
        codes.push_back({p.Bytes().size(), p.Positions()});
        p.BeginPiece();
      }
    } else if (!p.Gaps().empty()) {
      const Split split = SplitAtGap(p, pick(0, p.Gaps().size() - 1));
      const std::size_t before = p.Positions();
      p.Drop(split);
      const std::size_t shift = before - p.Positions();
      std::vector<Code> left;
      for (const Code& c : codes) {
        if (c.offset >= split.rest) left.push_back({c.offset - split.rest, c.position - shift});
      }
      codes = left;
    }
    const std::size_t most = p.Columns() + 4;
    for (const std::size_t width : {std::size_t{1}, most / 2, most, SIZE_MAX - 3, SIZE_MAX}) {
      for (std::size_t w = width; w <= width + 2 && w >= width; ++w) {
        ASSERT_EQ(p.ClassicWidth(w), ClassicRule(codes, w)) << "step " << step << ", width " << w;
        ASSERT_EQ(p.PastClassicWidth(w), p.Positions() > ClassicRule(codes, w))
            << "step " << step << ", width " << w;
      }
    }
    for (std::size_t w = 1; w <= most; ++w) {
      ASSERT_EQ(p.PastClassicWidth(w), p.Positions() > ClassicRule(codes, w))
          << "step " << step << ", width " << w;
    }
    if (p.Bytes().size() > 300) {
      p.Clear();
      codes.clear();
    }
  }
}

// The general way of adding text: each run of characters as glyphs, each run of blanks
// as a gap once a character follows it, the trailing ones held.
void AddTextAsGlyphs(PendingLine& p, const std::string& text, std::size_t& held) {
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == ' ') {
      ++held;
      ++i;
      continue;
    }
    std::size_t j = i;
    while (j < text.size() && text[j] != ' ') ++j;
    p.AddBlanks(held);
    held = 0;
    p.AddGlyphs(text.data() + i, j - i, true, true);
    i = j;
  }
}

std::string Describe(const PendingLine& p, std::size_t held) {
  std::string s = std::string(p.Bytes()) + "|" + std::to_string(p.Columns()) + "," +
                  std::to_string(p.Positions()) + "," + std::to_string(held);
  for (const Gap& g : p.Gaps()) {
    s += " " + std::to_string(g.offset) + ":" + std::to_string(g.blanks) + ":" +
         std::to_string(g.column) + ":" + std::to_string(g.position);
  }
  s += " pieces";
  for (std::size_t i = 0; i <= p.Bytes().size(); ++i) {
    if (p.PieceStartsAt(i)) s += " " + std::to_string(i);
  }
  return s;
}

// The one pass over printable ASCII against the general way, at every length around its
// blocks, with blanks alone and in runs across them, behind held blanks and behind pending
// text or none, alone or as a joined piece; any other byte leaves everything as it was.
TEST(PendingLineTest, AsciiTextInOnePassAddsWhatTheGeneralWayAdds) {
  std::mt19937 rng(5);
  const auto pick = [&](std::size_t lo, std::size_t hi) {
    return std::uniform_int_distribution<std::size_t>(lo, hi)(rng);
  };
  for (int round = 0; round < 6000; ++round) {
    const std::size_t length = round % 3 == 0 ? pick(0, 300) : pick(0, 40);
    const std::size_t blank_in_8 = pick(1, 6);
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
      text += pick(0, 7) < blank_in_8 ? ' ' : static_cast<char>(pick(0x21, 0x7E));
    }
    const std::string before = std::string(pick(0, 1) == 0 ? 0 : pick(1, 30), 'p');
    const std::size_t held_before = pick(0, 3) == 0 ? pick(1, 3) : 0;
    PendingLine fast;
    PendingLine general;
    std::size_t fast_held = 0;
    std::size_t general_held = 0;
    if (!before.empty()) {
      fast.AddJoinedWord(0, before.data(), before.size());
      general.AddJoinedWord(0, before.data(), before.size());
    }
    fast_held = general_held = held_before;
    const bool piece = pick(0, 1) == 0;
    const std::size_t join = before.empty() ? 0 : pick(0, 3);
    if (piece) {
      ASSERT_TRUE(fast.AddJoinedText(join, text.data(), text.size(), fast_held)) << text;
      general.AddBlanks(join);
      general.BeginPiece();
    } else {
      ASSERT_TRUE(fast.AddAsciiText(text.data(), text.size(), fast_held)) << text;
    }
    AddTextAsGlyphs(general, text, general_held);
    ASSERT_EQ(Describe(fast, fast_held), Describe(general, general_held)) << "[" << text << "]";

    if (text.empty()) continue;
    const std::string was = Describe(fast, fast_held);
    std::string bad = text;
    const char others[] = {'\t', '\x1b', '\x7f', '\x80', '\xc3', '\xff', '\0', '\x1f'};
    bad[pick(0, bad.size() - 1)] = others[pick(0, std::size(others) - 1)];
    std::size_t held = fast_held;
    ASSERT_FALSE(piece ? fast.AddJoinedText(join, bad.data(), bad.size(), held)
                       : fast.AddAsciiText(bad.data(), bad.size(), held))
        << bad;
    ASSERT_EQ(held, fast_held);
    ASSERT_EQ(Describe(fast, fast_held), was);
  }
}

}  // namespace
}  // namespace orato::flow
