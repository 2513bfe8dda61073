// Justification: widening a line to the full width by spreading extra blanks, in passes
// whose direction alternates across every formatter of a thread. The plain rule is
// ReferenceJustify in tests/formatter/reference_rules.cpp; bench/formatter_bench.cpp
// times it (justify:1).
//
// Whether a pass inserts a blank at the blank it meets depends only on how many blanks it
// has met and inserted so far, not on where they stand. So a pass finds the line's blanks,
// works out in front of which ones it inserts, and then builds the widened line in one
// go, copying the stretches between those blanks in blocks.
#include <bit>
#include <cstring>

#include "orato/formatter/blank_spread.h"
#include "orato/formatter/byte_scan.h"
#include "orato/formatter/effective_width.h"
#include "orato/formatter/paragraph_indent.h"
#include "orato/formatter/say_ob.h"

namespace orato {
namespace {

// Lines up to this length can be read and written two blocks at a time inside a text.
constexpr int kBlockSafeLength = Text::kCapacity - 2 * kBlockBytes;
// A working copy of a line, with room behind it for two blocks.
constexpr int kScratchBytes = Text::kCapacity + 2 * kBlockBytes;

// Where a line's blanks are: bit i of word k stands for the byte at index 64 k + i. Bits
// at or past the line's length are clear, and an empty word follows the last. Its markers
// are looked for only when its effective width is asked for, which the caller mostly knows.
struct LineMap {
  static constexpr int kWords = (Text::kCapacity + 63) / 64;
  static constexpr int kShort = 128;
  std::uint64_t blanks[kWords + 1];
  const std::uint8_t* bytes = nullptr;
  int length = 0;

  // Of the first n bytes at line, which must be readable up to 15 past n and at least up
  // to kShort, and stay as they are while the map is used.
  void Map(const std::uint8_t* line, int n) noexcept {
    bytes = line;
    length = n;
    if (n <= kShort) {  // most lines: two words, read straight through
      blanks[0] = ByteWordInBlocks(line, 0, n, kBlankByte);
      blanks[1] = ByteWordInBlocks(line, 64, n, kBlankByte);
      blanks[2] = 0;
      return;
    }
    int k = 0;
    for (; k * 64 < n; ++k) blanks[k] = ByteWord(line, k * 64, n, kBlankByte);
    blanks[k] = 0;
  }

  int EffectiveWidth(std::uint8_t width) const noexcept {
    std::uint64_t markers[kWords + 1];
    int k = 0;
    for (; k * 64 < length; ++k) markers[k] = ByteWord(bytes, k * 64, length, kMarkerByte);
    markers[k] = 0;
    // The markers among the 64 bytes from index on.
    auto markers_from = [&markers](int index) {
      const int word = index / 64;
      const int shift = index % 64;
      return shift == 0 ? markers[word]
                        : markers[word] >> shift | markers[word + 1] << (64 - shift);
    };
    CodeCount count = CodeCount::For(width);
    count.CountOn<64>(length, markers_from);
    return count.Width();
  }

  // A paragraph's indent, also behind the code that starts its first line.
  bool StartsWithIndent() const noexcept {
    return orato::StartsWithIndent(static_cast<unsigned>(blanks[0] & 0x7F));
  }

  // The indexes of the blanks, ascending, into `at`; gives their count.
  int Blanks(std::uint8_t* at) const noexcept {
    std::uint8_t* out = at;
    // Those of a word, from the index of its bit 0.
    auto word = [&out](std::uint64_t bits, int base) {
      for (; bits != 0; bits &= bits - 1)
        *out++ = static_cast<std::uint8_t>(base + std::countr_zero(bits));
    };
    if (length <= kShort) {  // the two words of Map's straight way, each from a fixed index
      word(blanks[0], 0);
      word(blanks[1], 64);
    } else {
      for (int k = 0; k * 64 < length; ++k) word(blanks[k], k * 64);
    }
    return static_cast<int>(out - at);
  }
};

// The line at from widened into `to` by a blank in front of each of the blanks at the
// ascending indexes given in turn, each stretch between them copied in blocks, two at
// least, which leaves out the copy's test for most of the gaps between words. Finish
// sets the 16 bytes after the line, so that the result can be read in blocks in turn.
struct Widening {
  const std::uint8_t* from;
  std::uint8_t* out;
  const std::uint8_t* done = from;  // the first byte not yet copied

  void InsertBefore(int blank) noexcept {
    const int n = static_cast<int>(from + blank - done);
    CopyBlocksFromTwo(out, done, n);
    out += n;
    *out++ = kBlankByte;
    done += n;
  }
  void Finish(int length) noexcept {
    const int n = static_cast<int>(from + length - done);
    CopyBlocksFromTwo(out, done, n);
    std::memset(out + n, 0, kBlockBytes);
  }
};

// One pass over the line at from, which map shows, towards w bytes, in the direction that
// ForwardPass gives, which it flips. The widened line goes to `to`; gives the number of
// blanks inserted.
int Pass(const std::uint8_t* from, const LineMap& map, int w, std::uint8_t* to) noexcept {
  const int length = map.length;
  std::uint8_t all[Text::kCapacity];  // the blanks
  const int blanks = map.Blanks(all);
  const int start = map.StartsWithIndent() ? 5 : 0;
  // Counted from position max(Start, 1) to the end, and met from Start + 1 on: only an
  // indent's blanks are neither.
  int counted = 0;
  int met = 0;
  if (start > 0) {
    while (counted < blanks && all[counted] < start - 1) ++counted;
    met = counted;
    while (met < blanks && all[met] < start) ++met;
  }
  const int g = blanks - counted;
  const int needed = w - length;
  Widening widening{from, to};
  int inserted;
  if (ForwardPass) {
    // Positions Start + 1 to the end, met in the order they stand: widened as they come.
    const std::uint8_t* const candidates = all + met;
    inserted = SpreadBlanks(g, needed, blanks - met,
                            [&](int, int seen) { widening.InsertBefore(candidates[seen]); });
  } else {
    // From the last position but one down to max(Start, 1); gathered from the back, then
    // widened front to back.
    std::uint8_t at[Text::kCapacity];
    const int last = blanks > counted && all[blanks - 1] == length - 1 ? blanks - 1 : blanks;
    const std::uint8_t* const candidates = all + last - 1;
    std::uint8_t* const gathered = at + Text::kCapacity - 1;
    inserted = SpreadBlanks(g, needed, last - counted,
                            [&](int j, int seen) { gathered[-j] = candidates[-seen]; });
    for (int k = Text::kCapacity - inserted; k < Text::kCapacity; ++k) widening.InsertBefore(at[k]);
  }
  ForwardPass = !ForwardPass;
  if (inserted > 0) widening.Finish(length);
  return inserted;
}

}  // namespace

Text SayOb::Justify(Text line) noexcept {
  Text out;
  JustifyInto(line.Bytes(), line.Length(), -1, out);
  return out;
}

void SayOb::JustifyInto(const std::uint8_t* from, int length, int width, Text& to) noexcept {
  // The passes go from one working copy to the other; the first copy is `to` itself
  // wherever whole blocks fit in it. A line too long to be read in whole blocks where it
  // is starts as a copy.
  alignas(kBlockBytes) std::uint8_t line[2][kScratchBytes];
  if (justify_ && length > kBlockSafeLength) {
    std::memcpy(line[1], from, static_cast<std::size_t>(length));
    std::memset(line[1] + length, 0, 2 * kBlockBytes);
    from = line[1];
  }
  if (justify_) {
    LineMap map;
    map.Map(from, length);
    int w = width >= 0 ? width : map.EffectiveWidth(width_);
    std::uint8_t* const copies[2] = {w <= kBlockSafeLength ? to.Bytes() : line[0], line[1]};
    // A pass that meets fewer than two blanks inserts none. Two such passes in a row, one
    // each way, leave the line and the direction as they were, so nothing more could
    // change it: the line goes out as it is.
    for (int fruitless = 0, next = 0; length < w && fruitless < 2;) {
      const int inserted = Pass(from, map, w, copies[next]);
      if (inserted == 0) {
        ++fruitless;
        continue;
      }
      fruitless = 0;
      from = copies[next];
      next = 1 - next;
      length += inserted;
      // Every code has moved right or stayed, so the width counted afresh is no greater:
      // a line that has reached the old one is done.
      if (length >= w) break;
      map.Map(from, length);
      w = map.EffectiveWidth(width_);
    }
  }
  if (from != to.Bytes()) CopyTextBytes(to.Bytes(), from, length);
  to.SetLength(length);
}

}  // namespace orato
