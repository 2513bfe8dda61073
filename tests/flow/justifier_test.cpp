// Justification's whole-pass arithmetic, and the shares a line writer reads, against the
// plain rule, pass by pass blank by blank, over generated lines: gaps of one and two
// blanks, with and without the paragraph indent in front, short first words whose gap
// justification may widen into an indent, a break between wide characters, slack from none
// to several times the blanks, both directions, and a line of more blanks than the
// multiplication shares.
#include "orato/flow/justifier.h"

#include <gtest/gtest.h>

#include <random>
#include <span>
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

// The blanks a widening adds to each gap, read as a line writer reads them.
std::vector<std::size_t> Read(const flow::Widening& w, std::span<const Gap> gaps) {
  std::vector<std::size_t> extra(gaps.size(), 0);
  flow::PassShares shares = w.shares;
  for (std::size_t k = 0; k < gaps.size(); ++k) {
    if (shares.Active()) {
      extra[k] = shares.Next(gaps[k].blanks);
    } else if (!w.per_gap.empty()) {
      extra[k] = w.per_gap[k];
    }
  }
  return extra;
}

// Justify and Plan against the blank-by-blank passes, from the same direction.
void ExpectAsThePlainPasses(const Line& line, std::size_t width, bool start) {
  Justifier fast;
  Justifier planner;
  Justifier plain;
  bool fast_forward = start;
  bool plan_forward = start;
  bool plain_forward = start;
  const flow::Widening got = fast.Justify(line.gaps, line.columns, width, fast_forward);
  ASSERT_FALSE(got.shares.Active());
  const flow::Widening plan = planner.Plan(line.gaps, line.columns, width, plan_forward);
  const flow::Widening want =
      plain.JustifyBlankByBlank(line.gaps, line.columns, width, plain_forward);
  const std::vector<std::size_t> want_extra = Read(want, line.gaps);
  ASSERT_EQ(Read(got, line.gaps), want_extra) << Describe(line, width, start);
  ASSERT_EQ(Read(plan, line.gaps), want_extra) << Describe(line, width, start);
  ASSERT_EQ(got.total, want.total) << Describe(line, width, start);
  ASSERT_EQ(plan.total, want.total) << Describe(line, width, start);
  ASSERT_EQ(fast_forward, plain_forward) << Describe(line, width, start);
  ASSERT_EQ(plan_forward, plain_forward) << Describe(line, width, start);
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
              ASSERT_NO_FATAL_FAILURE(ExpectAsThePlainPasses(line, line.columns + slack, start));
            }
          }
        }
      }
    }
  }
}

TEST(JustifierTest, ALineOfMoreThanAThousandBlanksToo) {
  // Past the blanks that a multiplication shares exactly: the division.
  std::mt19937 rng(7);
  std::vector<std::size_t> blanks(700);
  for (std::size_t k = 0; k < blanks.size(); ++k) blanks[k] = 1 + k % 2;
  const Line line = MakeLine(rng, 0, 2, 4, blanks);
  for (const std::size_t slack : {1, 2, 349, 700, 1049, 1050, 3000}) {
    for (const bool start : {false, true}) {
      ASSERT_NO_FATAL_FAILURE(ExpectAsThePlainPasses(line, line.columns + slack, start));
    }
  }
}

}  // namespace
}  // namespace orato::testing
