#include "orato/flow/grapheme.h"

#include <utf8proc.h>

#include <algorithm>
#include <array>

namespace orato::flow {
namespace {

bool Continuation(const unsigned char* p, const unsigned char* end, unsigned char low = 0x80,
                  unsigned char high = 0xBF) noexcept {
  return p < end && *p >= low && *p <= high;
}

// The code point at p and its length, or 0 for a sequence that is not well-formed. Called
// for every character of a run, so kept out of a call.
[[gnu::always_inline]] inline int Decode(const unsigned char* p, const unsigned char* end,
                                         char32_t& cp) noexcept {
  const unsigned char b = *p;
  if (b < 0x80) {
    cp = b;
    return 1;
  }
  if (b >= 0xC2 && b <= 0xDF) {
    if (!Continuation(p + 1, end)) return 0;
    cp = (b & 0x1Fu) << 6 | (p[1] & 0x3Fu);
    return 2;
  }
  if (b >= 0xE0 && b <= 0xEF) {
    const unsigned char low = b == 0xE0 ? 0xA0 : 0x80;
    const unsigned char high = b == 0xED ? 0x9F : 0xBF;
    if (!Continuation(p + 1, end, low, high) || !Continuation(p + 2, end)) return 0;
    cp = (b & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu);
    return 3;
  }
  if (b >= 0xF0 && b <= 0xF4) {
    const unsigned char low = b == 0xF0 ? 0x90 : 0x80;
    const unsigned char high = b == 0xF4 ? 0x8F : 0xBF;
    if (!Continuation(p + 1, end, low, high) || !Continuation(p + 2, end) ||
        !Continuation(p + 3, end)) {
      return 0;
    }
    cp = (b & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
    return 4;
  }
  return 0;
}

bool RegionalIndicator(char32_t cp) noexcept {
  return cp >= 0x1F1E6 && cp <= 0x1F1FF;
}

// East Asian punctuation and marks that may not begin a line.
constexpr char32_t kCloses[] = {
    0x3001, 0x3002, 0x3005, 0x3009, 0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0x3019, 0x301B,
    0x301C, 0x301E, 0x301F, 0x303B, 0x3041, 0x3043, 0x3045, 0x3047, 0x3049, 0x3063, 0x3083, 0x3085,
    0x3087, 0x308E, 0x3095, 0x3096, 0x309D, 0x309E, 0x30A0, 0x30A1, 0x30A3, 0x30A5, 0x30A7, 0x30A9,
    0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30EE, 0x30F5, 0x30F6, 0x30FB, 0x30FC, 0x30FD, 0x30FE, 0xFF01,
    0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF5D, 0xFF60, 0xFF61, 0xFF63, 0xFF64,
};

// East Asian brackets that may not end a line.
constexpr char32_t kOpens[] = {
    0x3008, 0x300A, 0x300C, 0x300E, 0x3010, 0x3014, 0x3016, 0x3018,
    0x301A, 0x301D, 0xFF08, 0xFF3B, 0xFF5B, 0xFF5F, 0xFF62,
};

// Both lists lie in U+3000 to U+30FF and U+FF00 to U+FF65: a byte for each of those code
// points, looked up for every kana, rather than a search of the lists.
constexpr std::size_t kFullWidthAt = 0x100;
constexpr char32_t kFullWidthEnd = 0xFF66;
constexpr std::uint8_t kKinsokuCloses = 1;
constexpr std::uint8_t kKinsokuOpens = 2;

constexpr std::size_t KinsokuIndex(char32_t cp) noexcept {
  return cp < 0xFF00 ? cp - 0x3000 : kFullWidthAt + (cp - 0xFF00);
}

constexpr auto kKinsoku = [] {
  std::array<std::uint8_t, kFullWidthAt + (kFullWidthEnd - 0xFF00)> table{};
  for (const char32_t cp : kCloses) table[KinsokuIndex(cp)] |= kKinsokuCloses;
  for (const char32_t cp : kOpens) table[KinsokuIndex(cp)] |= kKinsokuOpens;
  return table;
}();

constexpr bool MayHaveKinsoku(char32_t cp) noexcept {
  return (cp >= 0x3000 && cp < 0x3100) || (cp >= 0xFF00 && cp < kFullWidthEnd);
}

constexpr std::uint8_t KinsokuOf(char32_t cp) noexcept {
  return MayHaveKinsoku(cp) ? kKinsoku[KinsokuIndex(cp)] : 0;
}

constexpr bool Closes(char32_t cp) noexcept {
  return (KinsokuOf(cp) & kKinsokuCloses) != 0;
}

constexpr bool Opens(char32_t cp) noexcept {
  return (KinsokuOf(cp) & kKinsokuOpens) != 0;
}

// Code points of one width that never join another of the list in a cluster: Latin,
// Greek, Cyrillic, Armenian, Hebrew and Arabic letters, common punctuation and symbols,
// CJK ideographs and punctuation, kana, Hangul syllables, full-width forms and the
// emoji shown two columns wide. A test holds each to utf8proc's segmentation and width.
struct PlainRange {
  char32_t first;
  char32_t last;
  std::uint8_t columns;
};

constexpr PlainRange kPlainRanges[] = {
    {0x21, 0x7E, 1},       {0xA0, 0xAC, 1},       {0xAE, 0x2FF, 1},      {0x370, 0x377, 1},
    {0x37A, 0x37F, 1},     {0x384, 0x38A, 1},     {0x38C, 0x38C, 1},     {0x38E, 0x3A1, 1},
    {0x3A3, 0x482, 1},     {0x48A, 0x52F, 1},     {0x531, 0x556, 1},     {0x559, 0x58A, 1},
    {0x5D0, 0x5EA, 1},     {0x620, 0x64A, 1},     {0x1E00, 0x1EFF, 1},   {0x2010, 0x2027, 1},
    {0x2030, 0x205E, 1},   {0x20A0, 0x20C0, 1},   {0x2100, 0x218B, 1},   {0x2190, 0x2319, 1},
    {0x2E80, 0x2E99, 2},   {0x2E9B, 0x2EF3, 2},   {0x2F00, 0x2FD5, 2},   {0x3000, 0x3029, 2},
    {0x3030, 0x303E, 2},   {0x3041, 0x3096, 2},   {0x309B, 0x30FF, 2},   {0x3105, 0x312F, 2},
    {0x3131, 0x318E, 2},   {0x3190, 0x31E3, 2},   {0x31F0, 0x321E, 2},   {0x3220, 0x3247, 2},
    {0x3250, 0x4DBF, 2},   {0x4E00, 0xA48C, 2},   {0xA490, 0xA4C6, 2},   {0xAC00, 0xD7A3, 2},
    {0xF900, 0xFA6D, 2},   {0xFA70, 0xFAD9, 2},   {0xFE10, 0xFE19, 2},   {0xFE30, 0xFE52, 2},
    {0xFE54, 0xFE66, 2},   {0xFE68, 0xFE6B, 2},   {0xFF01, 0xFF60, 2},   {0xFF61, 0xFF9D, 1},
    {0xFFE0, 0xFFE6, 2},   {0x1F300, 0x1F320, 2}, {0x1F32D, 0x1F335, 2}, {0x1F337, 0x1F37C, 2},
    {0x1F37E, 0x1F393, 2}, {0x1F3A0, 0x1F3CA, 2}, {0x1F3CF, 0x1F3D3, 2}, {0x1F3E0, 0x1F3F0, 2},
    {0x1F3F4, 0x1F3F4, 2}, {0x1F3F8, 0x1F3FA, 2}, {0x1F400, 0x1F43E, 2}, {0x1F440, 0x1F440, 2},
    {0x1F442, 0x1F4FC, 2}, {0x1F4FF, 0x1F53D, 2}, {0x1F54B, 0x1F54E, 2}, {0x1F550, 0x1F567, 2},
    {0x1F57A, 0x1F57A, 2}, {0x1F595, 0x1F596, 2}, {0x1F5A4, 0x1F5A4, 2}, {0x1F5FB, 0x1F64F, 2},
    {0x1F680, 0x1F6C5, 2}, {0x1F6CC, 0x1F6CC, 2}, {0x1F6D0, 0x1F6D2, 2}, {0x1F6D5, 0x1F6D7, 2},
    {0x1F6DC, 0x1F6DF, 2}, {0x1F6EB, 0x1F6EC, 2}, {0x1F6F4, 0x1F6FC, 2}, {0x1F7E0, 0x1F7EB, 2},
    {0x1F7F0, 0x1F7F0, 2}, {0x1F90C, 0x1F93A, 2}, {0x1F93C, 0x1F945, 2}, {0x1F947, 0x1F9FF, 2},
    {0x1FA70, 0x1FA7C, 2}, {0x1FA80, 0x1FA88, 2}, {0x1FA90, 0x1FABD, 2}, {0x1FABF, 0x1FAC5, 2},
    {0x1FACE, 0x1FADB, 2}, {0x1FAE0, 0x1FAE8, 2}, {0x1FAF0, 0x1FAF8, 2}, {0x20000, 0x2A6DF, 2},
    {0x2A700, 0x2B739, 2}, {0x2B740, 0x2B81D, 2}, {0x2B820, 0x2CEA1, 2}, {0x2CEB0, 0x2EBE0, 2},
    {0x2F800, 0x2FA1D, 2}, {0x30000, 0x3134A, 2}, {0x31350, 0x323AF, 2},
};

// Extended pictographs among those, which a zero-width joiner joins to one before.
struct Span {
  char32_t first;
  char32_t last;
};

constexpr Span kPictographs[] = {
    {0xA9, 0xA9},     {0xAE, 0xAE},     {0x203C, 0x203C},   {0x2049, 0x2049}, {0x2122, 0x2122},
    {0x2139, 0x2139}, {0x2194, 0x2199}, {0x21A9, 0x21AA},   {0x3030, 0x3030}, {0x303D, 0x303D},
    {0x3297, 0x3297}, {0x3299, 0x3299}, {0x1F300, 0x1FAFF},
};

// The code points that join the one before them, by kind: marks of no width, the two
// that make an emoji two columns wide (the emoji presentation selector and the skin
// tones), the zero-width joiner, and the regional indicators that pair into flags.
struct JoinerRange {
  char32_t first;
  char32_t last;
  std::uint8_t kind;
};

constexpr JoinerRange kJoiners[] = {
    {0x300, 0x36F, glyph::kMark},        {0x483, 0x489, glyph::kMark},
    {0x1AB0, 0x1ACE, glyph::kMark},      {0x1DC0, 0x1DFF, glyph::kMark},
    {0x200D, 0x200D, glyph::kZwj},       {0x20D0, 0x20F0, glyph::kMark},
    {0x302A, 0x302D, glyph::kMark},      {0x3099, 0x309A, glyph::kMark},
    {0xFE00, 0xFE0E, glyph::kMark},      {0xFE0F, 0xFE0F, glyph::kWidener},
    {0xFE20, 0xFE2F, glyph::kMark},      {0x1F1E6, 0x1F1FF, glyph::kRegional},
    {0x1F3FB, 0x1F3FF, glyph::kWidener},
};

template <typename Range>
constexpr bool Overlaps(const Range& r, char32_t lo, char32_t hi) noexcept {
  return r.last >= lo && r.first <= hi;
}

// A block of one kind throughout shares a leaf: 0 none of it known, 1 all narrow, 2 all
// wide; each other block has its own, filled range by range (a compiler's budget for
// constant evaluation allows no search of the ranges for each code point).
constexpr glyph::Table BuildTable() {
  glyph::Table t{};
  for (std::size_t i = 0; i < 256; ++i) {
    t.leaves[1][i] = 1;
    t.leaves[2][i] = glyph::kWide;
  }
  std::size_t leaves = 3;
  for (std::size_t block = 0; block < std::size(t.block_leaf); ++block) {
    const auto lo = static_cast<char32_t>(block << 8);
    const char32_t hi = lo + 0xFF;
    bool any = false;
    bool mixed = MayHaveKinsoku(lo);
    std::uint8_t whole = 0;
    for (const PlainRange& r : kPlainRanges) {
      if (!Overlaps(r, lo, hi)) continue;
      any = true;
      if (r.first <= lo && r.last >= hi) whole = r.columns == 1 ? 1 : 2;
    }
    for (const JoinerRange& r : kJoiners) mixed |= Overlaps(r, lo, hi);
    for (const Span& s : kPictographs) mixed |= Overlaps(s, lo, hi);
    if (!any && !mixed) continue;
    if (whole != 0 && !mixed) {
      t.block_leaf[block] = whole;
      continue;
    }
    if (leaves == glyph::kMaxLeaves) throw "glyph::kMaxLeaves is too small";
    std::uint8_t* const leaf = t.leaves[leaves];
    for (const PlainRange& r : kPlainRanges) {
      if (!Overlaps(r, lo, hi)) continue;
      for (char32_t cp = std::max(r.first, lo); cp <= std::min(r.last, hi); ++cp) {
        leaf[cp - lo] = r.columns == 1 ? 1 : glyph::BitsOf({1, 2, true, Closes(cp), Opens(cp)});
      }
    }
    for (const Span& s : kPictographs) {
      if (!Overlaps(s, lo, hi)) continue;
      for (char32_t cp = std::max(s.first, lo); cp <= std::min(s.last, hi); ++cp) {
        if ((leaf[cp - lo] & glyph::kColumnsMask) != 0) leaf[cp - lo] |= glyph::kPictograph;
      }
    }
    for (const JoinerRange& r : kJoiners) {
      if (!Overlaps(r, lo, hi)) continue;
      for (char32_t cp = std::max(r.first, lo); cp <= std::min(r.last, hi); ++cp) {
        leaf[cp - lo] = r.kind;
      }
    }
    t.block_leaf[block] = static_cast<std::uint8_t>(leaves++);
  }
  return t;
}

constexpr glyph::Table kBuiltTable = BuildTable();

constexpr bool NarrowLeadsStandAlone() {
  for (char32_t cp = char32_t{glyph::kNarrowLeadFirst & 0x1Fu} << 6;
       cp < (char32_t{glyph::kNarrowLeadLast & 0x1Fu} + 1) << 6; ++cp) {
    if (kBuiltTable.leaves[kBuiltTable.block_leaf[cp >> 8]][cp & 0xFF] != 1) return false;
  }
  return true;
}
static_assert(NarrowLeadsStandAlone());

// Surrogates hold no bits, so that ThreeByteAlone, which does not rule them out, leaves them
// to At.
constexpr bool SurrogatesUnclaimed() {
  for (std::size_t block = 0xD8; block <= 0xDF; ++block) {
    if (kBuiltTable.block_leaf[block] != 0) return false;
  }
  return true;
}
static_assert(SurrogatesUnclaimed());

}  // namespace

constinit const glyph::Table glyph::kTable = kBuiltTable;

namespace {

constexpr glyph::Plane BuildPlane() {
  glyph::Plane plane{};
  for (char32_t cp = 0; cp < glyph::kPlaneEnd; ++cp) {
    plane.bits[cp] = kBuiltTable.leaves[kBuiltTable.block_leaf[cp >> 8]][cp & 0xFF];
  }
  return plane;
}

}  // namespace

constinit const glyph::Plane glyph::kPlane = BuildPlane();

namespace {

// The code points led by 0xE1 to 0xEF that stand alone, by lead, second and third byte, in
// few steps of constant evaluation; an index of each its own is held to by a test.
constexpr glyph::ThreeBytePlane BuildThreeBytePlane() {
  glyph::ThreeBytePlane plane{};
  for (std::uint32_t lead = 1; lead < 16; ++lead) {
    for (std::uint32_t second = 0; second < 64; ++second) {
      const std::uint8_t* const leaf =
          kBuiltTable.leaves[kBuiltTable.block_leaf[lead << 4 | second >> 2]] + (second & 3) * 64;
      const std::uint32_t word = (0xE0 | lead) | (0x80 | second) << 8 | 0x800000;
      for (std::uint32_t third = 0; third < 64; ++third) {
        if (glyph::StandsAlone(leaf[third])) {
          plane.bits[glyph::ThreeByteIndex(word | third << 16)] = leaf[third];
        }
      }
    }
  }
  return plane;
}

}  // namespace

constinit const glyph::ThreeBytePlane glyph::kThreeBytePlane = BuildThreeBytePlane();

Cluster MeasureCluster(const unsigned char* p, const unsigned char* end) noexcept {
  char32_t first = 0;
  const int first_length = Decode(p, end, first);
  if (first_length == 0) return {1, 1, false, false, false};
  const unsigned char* q = p + first_length;
  int columns = std::max(utf8proc_charwidth(static_cast<utf8proc_int32_t>(first)), 0);
  bool emoji_presentation = false;
  bool flag = false;
  utf8proc_int32_t state = 0;
  char32_t previous = first;
  while (q < end && !EndsCluster(*q)) {
    char32_t cp = 0;
    const int length = Decode(q, end, cp);
    if (length == 0) break;
    if (utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous),
                                         static_cast<utf8proc_int32_t>(cp), &state)) {
      break;
    }
    columns = std::max(columns, utf8proc_charwidth(static_cast<utf8proc_int32_t>(cp)));
    if (cp == 0xFE0F) emoji_presentation = true;
    if (RegionalIndicator(previous) && RegionalIndicator(cp)) flag = true;
    previous = cp;
    q += length;
  }
  if (emoji_presentation || flag) columns = 2;
  columns = std::min(columns, 2);
  const bool wide = columns == 2;
  return {static_cast<std::size_t>(q - p), static_cast<std::uint8_t>(columns), wide,
          wide && Closes(first), wide && Opens(first)};
}

Joined JoinedCluster(const unsigned char* p, const unsigned char* end, glyph::Read r,
                     glyph::Read next) noexcept {
  const auto read = [end](const unsigned char* at) {
    return at < end ? glyph::At(at, end) : glyph::Read{0, 0};
  };
  const auto measured = [&] {
    const Cluster c = MeasureCluster(p, end);
    return Joined{c.bytes, glyph::BitsOf(c), read(p + c.bytes)};
  };
  // A byte that is no UTF-8 takes nothing after it.
  if (r.length == 1 && *p >= 0x80) return {1, 1, next.length != 0 ? next : read(p + 1)};
  // The common clusters of two first, each followed by one that stands alone or the end: a
  // code point and a mark, a wide one and a skin tone or selector, a flag.
  if (glyph::StandsAlone(r.bits)) {
    const auto columns = static_cast<std::uint8_t>(r.bits & glyph::kColumnsMask);
    if (next.bits == glyph::kMark || (next.bits == glyph::kWidener && columns == 2)) {
      const unsigned char* const after = p + r.length + next.length;
      const glyph::Read then = read(after);
      if (then.length == 0 || glyph::StandsAlone(then.bits)) {
        return {static_cast<std::size_t>(after - p),
                columns == 2
                    ? static_cast<std::uint8_t>(r.bits & (glyph::kWide | glyph::kColumnsMask))
                    : columns,
                then};
      }
    }
  } else if (r.bits == glyph::kRegional && end - p >= 8) {
    if (next.length == 0) next = glyph::At(p + 4, end);
    if (next.bits == glyph::kRegional) {
      const glyph::Read then = read(p + 8);
      if (then.length == 0 || glyph::StandsAlone(then.bits)) return {8, glyph::kWide, then};
    }
  }
  const unsigned char* q = p + r.length;
  std::uint8_t base = r.bits;
  int columns = base & glyph::kColumnsMask;
  // The cluster so far is an extended pictograph with marks: a joiner after it joins
  // the next pictograph too.
  bool emoji = (base & glyph::kPictograph) != 0;
  glyph::Read n = next.length != 0 ? next : read(q);
  if (!glyph::StandsAlone(base)) {
    if (base != glyph::kRegional || n.bits != glyph::kRegional) return measured();
    // A flag, two columns; a third indicator begins another.
    q += n.length;
    n = read(q);
    base = glyph::kWide;
    columns = 2;
    emoji = false;
  }
  bool joined = false;  // by a joiner after an emoji
  for (; n.length != 0; n = read(q)) {
    if (glyph::StandsAlone(n.bits)) {
      if (!joined || (n.bits & glyph::kPictograph) == 0) break;
      columns = std::max(columns, n.bits & glyph::kColumnsMask);
      emoji = true;
      joined = false;
    } else if (n.bits == glyph::kMark) {
      joined = false;
    } else if (n.bits == glyph::kWidener) {
      columns = 2;
      joined = false;
    } else if (n.bits == glyph::kZwj) {
      joined = emoji;
      emoji = false;
    } else {
      return measured();
    }
    q += n.length;
  }
  // Closing and opening marks are wide on their own; a narrow one made wide is left to
  // the long way, which asks the lists.
  if (columns == 2 && (base & glyph::kColumnsMask) == 1) return measured();
  const std::uint8_t bits =
      columns == 2
          ? static_cast<std::uint8_t>(2 | (base & (glyph::kMayEndBefore | glyph::kMayEndAfter)))
          : static_cast<std::uint8_t>(columns);
  return {static_cast<std::size_t>(q - p), bits, n};
}

Cluster NextCluster(const unsigned char* p, const unsigned char* end) noexcept {
  return ClusterWalker(p, end).Next();
}

}  // namespace orato::flow
