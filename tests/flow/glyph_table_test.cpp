// The common code points that the cluster walker decides without utf8proc: each one
// said to stand alone must be one that utf8proc never joins to another such, with
// utf8proc's width, each joiner of utf8proc's class; and the walker's clusters must be
// utf8proc's wherever such code points stand beside any others.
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

// What utf8proc says of a code point that the table calls a joiner: its segmentation
// class, and its width as the cluster's measure takes it.
void ExpectJoiner(char32_t cp, std::uint8_t kind) {
  const int width = utf8proc_charwidth(static_cast<utf8proc_int32_t>(cp));
  switch (kind) {
    case flow::glyph::kMark:
      EXPECT_EQ(BoundClass(cp), UTF8PROC_BOUNDCLASS_EXTEND);
      EXPECT_EQ(width, 0);
      EXPECT_NE(cp, 0xFE0Fu);
      break;
    case flow::glyph::kWidener:
      EXPECT_EQ(BoundClass(cp), UTF8PROC_BOUNDCLASS_EXTEND);
      EXPECT_TRUE(cp == 0xFE0F || width == 2);
      break;
    case flow::glyph::kZwj:
      EXPECT_EQ(BoundClass(cp), UTF8PROC_BOUNDCLASS_ZWJ);
      EXPECT_EQ(width, 0);
      break;
    case flow::glyph::kRegional:
      EXPECT_EQ(BoundClass(cp), UTF8PROC_BOUNDCLASS_REGIONAL_INDICATOR);
      break;
    default:
      ADD_FAILURE() << "kind " << static_cast<int>(kind);
  }
}

TEST(GlyphTableTest, EveryCodePointItKnowsIsOfTheKindAndWidthUtf8procGivesIt) {
  std::size_t alone = 0;
  std::size_t joiners = 0;
  for (char32_t cp = 0x80; cp <= kLastCodePoint; ++cp) {
    const std::uint8_t bits = flow::glyph::Of(cp);
    if (bits == 0) continue;
    SCOPED_TRACE(::testing::Message() << std::hex << "U+" << static_cast<unsigned>(cp));
    ASSERT_FALSE(Surrogate(cp));
    ASSERT_NE(utf8proc_get_property(static_cast<utf8proc_int32_t>(cp))->category,
              UTF8PROC_CATEGORY_CN);
    if (!flow::glyph::StandsAlone(bits)) {
      ++joiners;
      ExpectJoiner(cp, bits);
      continue;
    }
    ++alone;
    const int columns = bits & flow::glyph::kColumnsMask;
    const int kind = BoundClass(cp);
    ASSERT_TRUE(kind == UTF8PROC_BOUNDCLASS_OTHER || kind == UTF8PROC_BOUNDCLASS_LV ||
                kind == UTF8PROC_BOUNDCLASS_LVT ||
                kind == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC)
        << "segmentation class " << kind;
    ASSERT_EQ((bits & flow::glyph::kPictograph) != 0,
              kind == UTF8PROC_BOUNDCLASS_EXTENDED_PICTOGRAPHIC);
    ASSERT_EQ(columns, utf8proc_charwidth(static_cast<utf8proc_int32_t>(cp)));
    // A line's kinsoku is a wide character's only.
    if (columns == 1) {
      ASSERT_EQ(bits & ~flow::glyph::kPictograph, 1);
    }
    for (const char32_t other : kClaimedKinds) {
      ASSERT_TRUE(Breaks(cp, other)) << std::hex << " before U+" << static_cast<unsigned>(other);
      ASSERT_TRUE(Breaks(other, cp)) << std::hex << " after U+" << static_cast<unsigned>(other);
    }
  }
  // The table covers what text is mostly made of, not a token few.
  EXPECT_GT(alone, 100000u);
  EXPECT_GT(joiners, 300u);
  for (const char32_t kind : kClaimedKinds) {
    EXPECT_TRUE(flow::glyph::StandsAlone(flow::glyph::Of(kind))) << static_cast<unsigned>(kind);
  }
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

// The short way for three bytes, over every lead 0xE0 to 0xEF and every pair of bytes after
// it: each well-formed sequence at an index of its own, read as At reads it where it stands
// alone and led by 0xE1 on, and nothing else read at all.
TEST(GlyphTableTest, ReadsThreeByteCodePointsThatStandAloneAsAtDoes) {
  std::vector<bool> taken(sizeof flow::glyph::kThreeBytePlane.bits);
  for (unsigned lead = 0xE0; lead <= 0xEF; ++lead) {
    for (unsigned second = 0; second < 0x100; ++second) {
      for (unsigned third = 0; third < 0x100; ++third) {
        const unsigned char bytes[] = {static_cast<unsigned char>(lead),
                                       static_cast<unsigned char>(second),
                                       static_cast<unsigned char>(third), 'x'};
        const bool formed = (second & 0xC0) == 0x80 && (third & 0xC0) == 0x80;
        if (formed) {
          const std::uint32_t word = lead | second << 8 | third << 16;
          const std::size_t index = flow::glyph::ThreeByteIndex(word);
          ASSERT_FALSE(taken[index]) << std::hex << lead << " " << second << " " << third;
          taken[index] = true;
        }
        const flow::glyph::Read r = flow::glyph::At(bytes, bytes + 3);
        const std::uint8_t want =
            lead > 0xE0 && r.length == 3 && flow::glyph::StandsAlone(r.bits) ? r.bits : 0;
        ASSERT_EQ(flow::glyph::ThreeByteAloneAt(bytes), want)
            << std::hex << lead << " " << second << " " << third;
      }
    }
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
    const bool claimed = flow::glyph::Of(cp) != 0;  // alone, or a joiner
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

// Text drawn at random from the pieces above and a few more (emoji with skin tones and
// joiners, keycaps, kana, flags three indicators long): clusters of many code points,
// where the walk's own rules for joiners meet utf8proc's.
TEST(GlyphTableTest, TheWalkerCutsAndMeasuresAsUtf8procInTextOfManyJoiners) {
  std::vector<std::string> pieces(std::begin(kNeighbours), std::end(kNeighbours));
  for (const char* more :
       {"\U0001F600", "\U0001F44D", "\U0001F469\U0001F3FD\u200D\U0001F4BB", "1\uFE0F\u20E3",
        "\uFF61", "\u3042", "\u65E5", "e", "\u0302", "\u20E3", "\U0001F1F7", "\u00ae", "\u2194"}) {
    pieces.emplace_back(more);
  }
  std::uint32_t seed = 2026;
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    seed = seed * 1664525u + 1013904223u;
    const std::size_t count = 1 + (seed >> 24) % 8;
    for (std::size_t k = 0; k < count; ++k) {
      seed = seed * 1664525u + 1013904223u;
      text += pieces[(seed >> 8) % pieces.size()];
    }
    ASSERT_TRUE(Same(WalkedClusters(text), MeasuredClusters(text)))
        << ::testing::PrintToString(text);
  }
}

}  // namespace
}  // namespace orato::testing
