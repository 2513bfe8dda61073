// The pending text's buffer against a plain string: appends of every size, fronts taken
// away, the live part moved down when room runs out, copies; and once its room has grown
// to what a steady run needs, no more allocation.
#include <gtest/gtest.h>

#include "tests/support/allocation_counter.h"

#include <cstddef>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <string>

#include "orato/flow/flat_buffer.h"

namespace orato::flow {
namespace {

std::string Contents(const FlatBuffer<char>& b) {
  return std::string(b.data(), b.size());
}

TEST(FlatBufferTest, KeepsWhatAStringKeepsThroughAppendsAndDrops) {
  std::mt19937 rng(7);
  FlatBuffer<char> buffer;
  std::string model;
  char next = 'a';
  for (int step = 0; step < 20000; ++step) {
    if (rng() % 3 != 0) {
      // Sizes around each copy's cases: a few bytes, a block, a long run.
      const std::size_t n = rng() % 4 == 0 ? rng() % 300 : rng() % 20;
      std::string piece;
      for (std::size_t i = 0; i < n; ++i) piece += static_cast<char>(next++ % 26 + 'a');
      if (rng() % 2 == 0) {
        buffer.Append(piece.data(), piece.size());
      } else {
        char* const at = buffer.Extend(piece.size());
        FlatBuffer<char>::CopyFew(at, piece.data(), piece.size());
      }
      model += piece;
    } else {
      const std::size_t n = model.empty() ? 0 : rng() % (model.size() + 1);
      buffer.DropFront(n);
      model.erase(0, n);
    }
    ASSERT_EQ(Contents(buffer), model) << "step " << step;
    if (step % 1000 == 0) {
      const FlatBuffer<char> copy = buffer;
      FlatBuffer<char> assigned;
      assigned.Append("x", 1);
      assigned = buffer;
      ASSERT_EQ(Contents(copy), model);
      ASSERT_EQ(Contents(assigned), model);
    }
  }
}

TEST(FlatBufferTest, ASteadyRunOfAppendsAndDropsAllocatesNothingOnceWarm) {
  FlatBuffer<char> buffer;
  const std::string line(70, 'x');
  const auto run = [&](int lines) {
    for (int i = 0; i < lines; ++i) {
      buffer.Append(line.data(), line.size());
      // A line goes, and a little of it stays behind, as a pending word does.
      if (buffer.size() > 100) buffer.DropFront(buffer.size() - 5);
    }
  };
  run(100);
  testing::StartCountingAllocations();
  run(100000);
  EXPECT_EQ(testing::StopCountingAllocations(), 0);
  EXPECT_EQ(Contents(buffer), std::string(5, 'x'));
}

TEST(FlatBufferTest, RoomPastTheLargestSizeThrowsAndKeepsTheValues) {
  FlatBuffer<char> buffer;
  buffer.Append("abc", 3);
  EXPECT_THROW(buffer.Extend(SIZE_MAX - 1), std::length_error);
  FlatBuffer<std::uint64_t> wide;
  EXPECT_THROW(wide.Extend(SIZE_MAX / 4), std::length_error);
  EXPECT_EQ(Contents(buffer), "abc");
}

}  // namespace
}  // namespace orato::flow
