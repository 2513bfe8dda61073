// The common code points that the cluster walker decides without utf8proc: each one it
// claims must be one that utf8proc never joins to another it claims, with utf8proc's
// width; and the walker's clusters must be utf8proc's wherever such code points stand
// beside any others.
#include <gtest/gtest.h>
#include <utf8proc.h>

#include <cstdint>
#include <string>
#include <vector>

#include "orato/flow/grapheme.h"
#include "tests/flow/flow_capture.h"

namespace orato::testing {
namespace {

constexpr char32_t kLastCodePoint = 0x10FFFF;

bool Surrogate(char32_t cp) {
  return cp >= 0xD800 && cp <= 0xDFFF;
}

int BoundClass(char32_t cp) {
  return utf8proc_get_property(static_cast<utf8proc_int32_t>(cp))->boundclass;
}

bool Breaks(char32_t a, char32_t b) {
  utf8proc_int32_t state = 0;
  return utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(a),
                                          static_cast<utf8proc_int32_t>(b), &state);
}

// One code point of each segmentation class the table may claim. Segmentation rules
// go by class alone, so two claimed code points break wherever these do.
const char32_t kClaimedKinds[] = {
    'a',      // Other
    0x4E00,   // Other, wide
    0xAC00,   // LV
    0xAC01,   // LVT
    0x00A9,   // Extended_Pictographic, narrow
    0x1F600,  // Extended_Pictographic, wide
};

TEST(GlyphTableTest, EveryCodePointItClaimsStandsAloneBesideAnotherWithUtf8procsWidth) {
  std::size_t claimed = 0;
  for (char32_t cp = 0x80; cp <= kLastCodePoint; ++cp) {
    const std::uint8_t bits = flow::glyph::Of(cp);
    const int columns = bits & flow::glyph::kColumnsMask;
    if (columns == 0) {
      EXPECT_EQ(bits, 0) << std::hex << "U+" << static_cast<unsigned>(cp);
      continue;
    }
    ++claimed;
    SCOPED_TRACE(::testing::Message() << std::hex << "U+" << static_cast<unsigned>(cp));
    ASSERT_FALSE(Surrogate(cp));
    const auto* property = utf8proc_get_property(static_cast<utf8proc_int32_t>(cp));
    ASSERT_NE(property->category, UTF8PROC_CATEGORY_CN);
    const int kind = property->boundclass;
    ASSERT_TRUE(kind == UTF8PROC_BOUNDCLASS_OTHER || kind == UTF8PROC_BOUNDCLASS_LV ||
                kind == UTF8PROC_BOUNDCLASS_LVT ||
                kind == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC)
        << "segmentation class " << kind;
    ASSERT_EQ(columns, utf8proc_charwidth(static_cast<utf8proc_int32_t>(cp)));
    // A line's kinsoku is a wide character's only.
    if (columns == 1) {
      ASSERT_EQ(bits, 1);
    }
    for (const char32_t other : kClaimedKinds) {
      ASSERT_TRUE(Breaks(cp, other)) << std::hex << " before U+" << static_cast<unsigned>(other);
      ASSERT_TRUE(Breaks(other, cp)) << std::hex << " after U+" << static_cast<unsigned>(other);
    }
  }
  // The claim covers what text is mostly made of, not a token few.
  EXPECT_GT(claimed, 100000u);
  for (const char32_t kind : kClaimedKinds) EXPECT_NE(flow::glyph::Of(kind), 0) << static_cast<unsigned>(kind);
  for (char32_t cp = 0x21; cp < 0x7F; ++cp) {
    EXPECT_EQ(BoundClass(cp), UTF8PROC_BOUNDCLASS_OTHER);
    EXPECT_EQ(flow::glyph::Of(cp), 1);
  }
}

flow::glyph::Read ReadOf(const std::string& bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  return flow::glyph::At(p, p + bytes.size());
}

TEST(GlyphTableTest, ReadsEveryCodePointAsItsEncodingAndNothingIllFormed) {
  for (char32_t cp = 0x80; cp <= kLastCodePoint; ++cp) {
    const std::string bytes = Utf8(cp);
    const flow::glyph::Read r = ReadOf(bytes);
    if (Surrogate(cp)) {
      ASSERT_EQ(r.length, 1) << std::hex << static_cast<unsigned>(cp);
      ASSERT_EQ(r.bits, flow::glyph::kInvalid);
      continue;
    }
    ASSERT_EQ(r.length, bytes.size()) << std::hex << static_cast<unsigned>(cp);
    ASSERT_EQ(r.bits, flow::glyph::Of(cp)) << std::hex << static_cast<unsigned>(cp);
    // Cut short, it is a byte of its own.
    const flow::glyph::Read cut = ReadOf(bytes.substr(0, bytes.size() - 1));
    ASSERT_EQ(cut.length, 1) << std::hex << static_cast<unsigned>(cp);
    ASSERT_EQ(cut.bits, flow::glyph::kInvalid);
  }
  // Over-long forms of ASCII and of the first three-byte code point, a lone continuation
  // byte, bytes that never begin a sequence, a continuation missing inside, and past the
  // last code point.
  for (const std::string bytes : {"\xc1\x81", "\xe0\x81\x81", "\xe0\x9f\xbf", "\xf0\x8f\xbf\xbf",
                                  "\x80", "\xbf", "\xf5\x80\x80\x80", "\xff", "\xe6\x97x",
                                  "\xe6x\xa5", "\xf0\x9f\x98x", "\xf4\x90\x80\x80"}) {
    const flow::glyph::Read r = ReadOf(bytes);
    EXPECT_EQ(r.length, 1) << ::testing::PrintToString(bytes);
    EXPECT_EQ(r.bits, flow::glyph::kInvalid) << ::testing::PrintToString(bytes);
  }
}

// The walk with utf8proc deciding every cluster.
std::vector<flow::Cluster> MeasuredClusters(const std::string& text) {
  std::vector<flow::Cluster> out;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* const end = p + text.size();
  while (p < end) {
    out.push_back(flow::MeasureCluster(p, end));
    p += out.back().bytes;
  }
  return out;
}

std::vector<flow::Cluster> WalkedClusters(const std::string& text) {
  std::vector<flow::Cluster> out;
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  flow::ClusterWalker walker(p, p + text.size());
  while (!walker.Done()) out.push_back(walker.Next());
  return out;
}

bool Same(const std::vector<flow::Cluster>& a, const std::vector<flow::Cluster>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].bytes != b[i].bytes || a[i].columns != b[i].columns || a[i].wide != b[i].wide ||
        a[i].closes != b[i].closes || a[i].opens != b[i].opens) {
      return false;
    }
  }
  return true;
}

// Pieces that join, or not, what stands beside them: marks, joiners, a variation
// selector, a skin tone, jamo, regional indicators, a prepended mark, a spacing mark,
// kinsoku marks, and bytes that are no UTF-8.
const char* const kNeighbours[] = {
    "a",      "\u00e9",     "\u0301",     "\u200d", "\ufe0f", "\U0001F3FD", "\u1100",
    "\u1161", "\u11a8",     "\U0001F1EB", "\u0600", "\u0903", "\u3002",     "\u300c",
    "\u3099", "\U0001F469", "\u2764",     "\u00a9", "\uac00", "\xff",       "\xe6\x97",
};

// Every claimed code point, and every code point next to a claimed range, between
// neighbours of every kind: the clusters the walker decides are the clusters utf8proc
// measures.
TEST(GlyphTableTest, TheWalkerCutsAndMeasuresAsUtf8procWhateverStandsBeside) {
  std::size_t checked = 0;
  for (char32_t cp = 0x21; cp < flow::glyph::kTableEnd + 1; ++cp) {
    // DEL is never inside a cluster, nor walked.
    if (Surrogate(cp) || cp == 0x7F) continue;
    const bool claimed = flow::glyph::Of(cp) != 0;
    const bool edge =
        claimed != (flow::glyph::Of(cp - 1) != 0) || claimed != (flow::glyph::Of(cp + 1) != 0);
    if (!claimed && !edge) continue;
    // All neighbours for the edges, and a rotating pair of them for the rest, so that
    // each neighbour meets every range.
    const std::size_t n = std::size(kNeighbours);
    for (std::size_t i = 0; i < n; ++i) {
      if (!edge && i != cp % n && i != (cp / n) % n) continue;
      const std::string c = Utf8(cp);
      for (const std::string& text :
           {c + kNeighbours[i], kNeighbours[i] + c, c + c + kNeighbours[i] + c,
            kNeighbours[i] + c + kNeighbours[(i + 1) % n] + c}) {
        ASSERT_TRUE(Same(WalkedClusters(text), MeasuredClusters(text)))
            << std::hex << "U+" << static_cast<unsigned>(cp) << " in "
            << ::testing::PrintToString(text);
        ++checked;
      }
    }
  }
  EXPECT_GT(checked, 400000u);
}

}  // namespace
}  // namespace orato::testing
