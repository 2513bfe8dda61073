// The block operations of formatter/byte_scan.h on every length and offset of texts of
// blanks, markers, letters and at signs: the plain primitives against what each operation
// means, and the SSE2 ones, where the processor has them, against the plain ones.
#include "orato/formatter/byte_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace orato {
namespace {

constexpr std::uint8_t kValues[] = {' ', 0, 'a', '@'};

// A text's bytes (255 of them, every one readable) with room for whole blocks behind.
struct Bytes {
  std::uint8_t b[Text::kCapacity + 2 * kBlockBytes];
};

std::vector<Bytes> Samples() {
  std::mt19937 random(7);
  std::vector<Bytes> samples(12);
  for (std::size_t s = 0; s < samples.size(); ++s) {
    // Some mostly blanks, some mostly markers, some mixed.
    const unsigned bias = s % 3;
    for (std::uint8_t& x : samples[s].b) {
      const unsigned r = random() % 8;
      x = r < 4 ? kValues[(bias + r) % 2 == 0 ? 0 : 1] : kValues[r % 4];
    }
  }
  return samples;
}

unsigned MeantMask(const std::uint8_t* bytes, int block, int length, std::uint8_t value) {
  unsigned m = 0;
  for (int i = 0; i < kBlockBytes && block + i < length; ++i)
    m |= unsigned{bytes[block + i] == value} << i;
  return m;
}

int MeantLastBlank(const std::uint8_t* bytes, int e) {
  for (int q = e; q >= e - kBlockBytes + 1; --q)
    if (bytes[q - 1] == ' ' && (q == 1 || bytes[q - 2] != 0)) return q;
  return -1;
}

template <class B>
void CheckAgainstMeaning(const char* set) {
  for (const Bytes& s : Samples()) {
    const std::uint8_t* bytes = s.b;
    for (int length = 0; length <= Text::kCapacity; ++length) {
      for (int block = 0; block < length; ++block) {
        for (std::uint8_t v : kValues) {
          const unsigned want = MeantMask(bytes, block, length, v);
          ASSERT_EQ(ByteMask<B>(bytes, block, length, v), want) << set << " " << length;
          ASSERT_EQ(TextByteMask<B>(bytes, block, length, v), want) << set << " " << length;
        }
        const BlockClass c = ClassifyBlock<B>(bytes, block, length);
        ASSERT_EQ(c.blanks, MeantMask(bytes, block, length, ' ')) << set << " " << length;
        ASSERT_EQ(c.markers, MeantMask(bytes, block, length, 0)) << set << " " << length;
        const BlockClass t = ClassifyTextBlock<B>(bytes, block, length, '@');
        ASSERT_EQ(t.blanks, c.blanks) << set << " " << length;
        ASSERT_EQ(t.markers, c.markers) << set << " " << length;
        ASSERT_EQ(t.equal, MeantMask(bytes, block, length, '@')) << set << " " << length;
        for (std::uint8_t v : {std::uint8_t{' '}, std::uint8_t{0}}) {
          std::uint64_t word = 0;
          for (int i = 0; i < 64; i += kBlockBytes)
            word |= std::uint64_t{MeantMask(bytes, block + i, length, v)} << i;
          ASSERT_EQ(ByteWord<B>(bytes, block, length, v), word) << set << " " << length;
          if (block + 64 <= static_cast<int>(sizeof s.b)) {
            ASSERT_EQ(ByteWordInBlocks<B>(bytes, block, length, v), word) << set << " " << length;
          }
        }
        // FindByte from block to length.
        int first = -1;
        for (int i = block; i < length && first < 0; ++i)
          if (bytes[i] == 0) first = i;
        ASSERT_EQ(FindByte<B>(bytes, block, length, 0), first) << set << " " << length;
        std::uint8_t copy[Text::kCapacity + 2 * kBlockBytes] = {};
        ASSERT_EQ(CopyToByte<B>(copy, bytes, block, length, 0), first) << set << " " << length;
        const int copied = (first >= 0 ? first : length) - block;
        ASSERT_EQ(std::memcmp(copy, bytes + block, static_cast<std::size_t>(copied)), 0) << set;
      }
      for (int e = kBlockBytes + 1; e <= length; ++e) {
        ASSERT_EQ(LastBlankBefore<B>(bytes, length, e), MeantLastBlank(bytes, e))
            << set << " " << length << " " << e;
      }
    }
  }
}

TEST(ByteScanTest, PlainOperationsDoWhatTheySay) {
  CheckAgainstMeaning<PlainBlocks>("plain");
}

TEST(ByteScanTest, TheProcessorsOperationsGiveWhatThePlainOnesGive) {
#ifdef ORATO_SSE2_BLOCKS
  CheckAgainstMeaning<Sse2Blocks>("sse2");
  for (const Bytes& s : Samples()) {
    for (int i = 0; i + kBlockBytes <= static_cast<int>(sizeof s.b); ++i) {
      const BlockClass fast = Sse2Blocks::Classify(s.b + i);
      const BlockClass plain = PlainBlocks::Classify(s.b + i);
      ASSERT_EQ(fast.blanks, plain.blanks);
      ASSERT_EQ(fast.markers, plain.markers);
      for (std::uint8_t v : kValues) {
        ASSERT_EQ(Sse2Blocks::Equal(s.b + i, v), PlainBlocks::Equal(s.b + i, v));
        ASSERT_EQ(Sse2Blocks::ClassifyWith(s.b + i, v).equal,
                  PlainBlocks::ClassifyWith(s.b + i, v).equal);
      }
    }
  }
  // The ranges and the high bits, which Flow's scans use, over bytes of every value.
  std::mt19937 random(11);
  std::uint8_t block[kBlockBytes];
  constexpr std::uint8_t kFew[] = {'.', '!', ' ', 0, 0x1f, 0x20, 0x80, 0xff};
  for (int round = 0; round < 20000; ++round) {
    // Half the rounds from a few values, which the sets of values below then meet often.
    for (std::uint8_t& x : block) {
      x = static_cast<std::uint8_t>(round % 2 == 0 ? random() : kFew[random() % 8]);
    }
    ASSERT_EQ(Sse2Blocks::HighBits(block), PlainBlocks::HighBits(block));
    std::uint8_t copy[kBlockBytes] = {};
    const AsciiClass fast = Sse2Blocks::CopyClassifyAscii(copy, block);
    const AsciiClass plain = PlainBlocks::ClassifyAscii(block);
    ASSERT_EQ(fast.blanks, plain.blanks);
    ASSERT_EQ(fast.printable, plain.printable);
    ASSERT_EQ(Sse2Blocks::ClassifyAscii(block).printable, plain.printable);
    ASSERT_EQ(std::memcmp(copy, block, kBlockBytes), 0);
    // Four blocks, mostly printable so that either answer comes up.
    std::uint8_t wide[64];
    std::uint8_t wide_copy[64] = {};
    for (std::uint8_t& x : wide) x = static_cast<std::uint8_t>(0x20 + random() % 0x5F);
    if (round % 2 == 0) wide[random() % 64] = block[0];
    const AsciiClass64 fast64 = Sse2Blocks::CopyClassifyAscii64(wide_copy, wide);
    const AsciiClass64 plain64 = PlainBlocks::CopyClassifyAscii64(wide_copy, wide);
    ASSERT_EQ(fast64.blanks, plain64.blanks);
    ASSERT_EQ(fast64.printable, plain64.printable);
    ASSERT_EQ(std::memcmp(wide_copy, wide, 64), 0);
    for (const std::uint8_t below : {std::uint8_t{0}, std::uint8_t{0x20}, std::uint8_t{0x80},
                                     std::uint8_t{0xff}, static_cast<std::uint8_t>(random())}) {
      ASSERT_EQ(Sse2Blocks::Below(block, below), PlainBlocks::Below(block, below)) << int{below};
    }
    ASSERT_EQ((Sse2Blocks::EqualAnyOf<'.', '!', 0, 0xff>(block)),
              (PlainBlocks::EqualAnyOf<'.', '!', 0, 0xff>(block)));
    ASSERT_EQ(Sse2Blocks::EqualAnyOf<' '>(block), PlainBlocks::Equal(block, ' '));
    const auto lo = static_cast<std::uint8_t>(random());
    const auto hi = static_cast<std::uint8_t>(random());
    for (auto [a, b] :
         {std::pair<std::uint8_t, std::uint8_t>{0x20, 0x7E}, {0x21, 0x7E}, {lo, hi}}) {
      ASSERT_EQ(Sse2Blocks::InRange(block, a, b), PlainBlocks::InRange(block, a, b))
          << int{a} << ".." << int{b};
    }
    // A short word's test: the range and the value left out, of two halves of eight.
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::memcpy(&first, block, 8);
    std::memcpy(&second, block + 8, 8);
    const auto but = static_cast<std::uint8_t>(round % 3 == 0 ? block[random() % 16] : '@');
    const auto top = static_cast<std::uint8_t>(hi % 0x80);
    const auto bottom = static_cast<std::uint8_t>(std::min(lo, top));
    for (auto [a, b] :
         {std::pair<std::uint8_t, std::uint8_t>{0x21, 0x7E}, {0, 0x7F}, {bottom, top}}) {
      const unsigned plain_word = PlainBlocks::InRangeBut(first, second, a, b, but);
      ASSERT_EQ(Sse2Blocks::InRangeBut(first, second, a, b, but), plain_word)
          << int{a} << ".." << int{b} << " but " << int{but};
      ASSERT_EQ(plain_word, PlainBlocks::InRange(block, a, b) & ~PlainBlocks::Equal(block, but))
          << int{a} << ".." << int{b} << " but " << int{but};
      // The first eight bytes again, as two halves of four.
      std::uint32_t low = 0;
      std::uint32_t high = 0;
      std::memcpy(&low, block, 4);
      std::memcpy(&high, block + 4, 4);
      const unsigned plain_eight = PlainBlocks::InRangeBut8(low, high, a, b, but);
      ASSERT_EQ(Sse2Blocks::InRangeBut8(low, high, a, b, but), plain_eight)
          << int{a} << ".." << int{b} << " but " << int{but};
      ASSERT_EQ(plain_eight, plain_word & 0xFFu) << int{a} << ".." << int{b} << " but " << int{but};
    }
  }
#else
  GTEST_SKIP() << "built without SSE2: the plain operations are the only ones";
#endif
}

// The word test of Say: any control, marker or blank (0x00 to 0x20) or '@' among a short
// text's bytes, whichever set of primitives answers, over bytes of every value.
template <class B>
void CheckWordTest(const char* set) {
  std::mt19937 random(13);
  std::uint8_t bytes[kBlockBytes];
  for (int round = 0; round < 20000; ++round) {
    // Mostly letters, so that the one byte that counts is often alone.
    for (std::uint8_t& x : bytes)
      x = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : 'a' + random() % 26);
    for (int n = 0; n <= kBlockBytes; ++n) {
      bool any = false;
      for (int i = 0; i < n; ++i) any = any || bytes[i] <= 0x20 || bytes[i] == '@';
      ASSERT_EQ(HasControlBlankOr<B>(bytes, n, '@'), any) << set << " " << n;
    }
    const auto limit = static_cast<std::uint8_t>(random());
    const auto value = static_cast<std::uint8_t>(random());
    ASSERT_EQ(B::BelowOr(bytes, limit, value),
              PlainBlocks::Below(bytes, limit) | PlainBlocks::Equal(bytes, value))
        << set;
  }
}

TEST(ByteScanTest, TheWordTestSeesEveryControlBlankAndValueInItsLength) {
  CheckWordTest<PlainBlocks>("plain");
#ifdef ORATO_SSE2_BLOCKS
  CheckWordTest<Sse2Blocks>("sse2");
#endif
  // Letters alone pass, in any length, and so does the value asked for only past the end.
  const std::uint8_t word[2 * kBlockBytes] = {'w', 'o', 'r', 'd', '@', ' ', 0x1F};
  EXPECT_FALSE(HasControlBlankOr(word, 4, '@'));
  EXPECT_TRUE(HasControlBlankOr(word, 5, '@'));
  EXPECT_FALSE(HasControlBlankOr(word, 5, '!'));
  EXPECT_TRUE(HasControlBlankOr(word, 6, '!'));
  EXPECT_TRUE(HasControlBlankOr(word + 6, 1, '!'));
}

// The run of blanks that ends at the last blank before a cut, as the cut walks back over
// it byte by byte: its first blank where that lies in the block, and the run told open
// otherwise.
template <class B>
void CheckBlankRuns(const char* set) {
  auto blank_at = [](const std::uint8_t* bytes, int q) {
    return bytes[q - 1] == ' ' && (q == 1 || bytes[q - 2] != 0);
  };
  for (const Bytes& s : Samples()) {
    const std::uint8_t* bytes = s.b;
    for (int length = kBlockBytes + 1; length <= Text::kCapacity; ++length) {
      for (int e = kBlockBytes + 1; e <= length; ++e) {
        const BlankRun run = LastBlankRunBefore<B>(bytes, length, e);
        const int last = MeantLastBlank(bytes, e);
        ASSERT_EQ(run.last, last) << set << " " << length << " " << e;
        int first = last;
        while (first > e - kBlockBytes + 1 && blank_at(bytes, first - 1)) --first;
        const bool open = first == e - kBlockBytes + 1;  // the run reaches the block's start
        ASSERT_EQ(run.first, last < 0 || open ? -1 : first) << set << " " << length << " " << e;
      }
    }
  }
}

TEST(ByteScanTest, TheRunOfBlanksBeforeACutStartsWhereTheWalkBackStops) {
  CheckBlankRuns<PlainBlocks>("plain");
#ifdef ORATO_SSE2_BLOCKS
  CheckBlankRuns<Sse2Blocks>("sse2");
#endif
}

}  // namespace
}  // namespace orato
