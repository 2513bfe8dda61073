// Justification's whole-pass arithmetic against the plain rule, pass by pass blank by
// blank, over generated lines: gaps of one and two blanks, with and without the paragraph
// indent in front, short first words whose gap justification may widen into an indent, a
// break between wide characters, slack from none to several times the blanks, and both
// directions.
#include "orato/flow/justifier.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace orato::testing {
namespace {

using flow::Gap;
using flow::Justifier;

struct Line {
  std::vector<Gap> gaps;
  std::size_t columns = 0;
};

// Words of first_word columns and then of one to six, joined by the blanks given (0 for a
// break between wide characters); `indent` blanks in front, and `code` positions for the
// code of the piece the line begins in.
Line MakeLine(std::mt19937& rng, std::size_t indent, std::size_t code, std::size_t first_word,
              const std::vector<std::size_t>& blanks) {
  Line line;
  std::size_t column = 0;
  auto gap = [&](std::size_t n) {
    line.gaps.push_back({column, n, column, column + code});
    column += n;
  };
  if (indent > 0) gap(indent);
  column += first_word;
  for (const std::size_t n : blanks) {
    gap(n);
    column += std::uniform_int_distribution<std::size_t>(1, 6)(rng);
  }
  line.columns = column;
  return line;
}

std::string Describe(const Line& line, std::size_t width, bool forward) {
  std::string s = "width " + std::to_string(width) + ", columns " + std::to_string(line.columns) +
                  (forward ? ", forward" : ", backward") + ", gaps (position:blanks)";
  for (const Gap& g : line.gaps) {
    s += " " + std::to_string(g.position) + ":" + std::to_string(g.blanks);
  }
  return s;
}

TEST(JustifierTest, WholePassesPlaceEveryBlankAsThePlainPassesDo) {
  std::mt19937 rng(2026);
  for (const std::size_t indent : {0, 5}) {
    for (const std::size_t code : {0, 2}) {
      for (std::size_t first_word = 1; first_word <= 3; ++first_word) {
        for (std::size_t count = 1; count <= 12; ++count) {
          std::vector<std::size_t> blanks(count);
          std::size_t total = indent;
          for (std::size_t& n : blanks) {
            // Mostly one or two; now and then a break between wide characters.
            const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
            n = kind == 0 ? 0 : kind <= 6 ? 1 : 2;
            total += n;
          }
          const Line line = MakeLine(rng, indent, code, first_word, blanks);
          for (std::size_t slack = 0; slack <= 4 * total + 3; ++slack) {
            for (const bool start : {false, true}) {
              const std::size_t width = line.columns + slack;
              Justifier fast;
              Justifier plain;
              bool fast_forward = start;
              bool plain_forward = start;
              const flow::Widening got = fast.Justify(line.gaps, line.columns, width, fast_forward);
              const flow::Widening want =
                  plain.JustifyBlankByBlank(line.gaps, line.columns, width, plain_forward);
              const std::vector<std::size_t> got_extra(got.per_gap.begin(), got.per_gap.end());
              const std::vector<std::size_t> want_extra(want.per_gap.begin(), want.per_gap.end());
              ASSERT_EQ(got_extra, want_extra) << Describe(line, width, start);
              ASSERT_EQ(got.total, want.total) << Describe(line, width, start);
              ASSERT_EQ(fast_forward, plain_forward) << Describe(line, width, start);
            }
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace orato::testing
