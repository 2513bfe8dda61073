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
constexpr std::uint8_t kClosesBit = 1;
constexpr std::uint8_t kOpensBit = 2;

constexpr std::size_t KinsokuIndex(char32_t cp) noexcept {
  return cp < 0xFF00 ? cp - 0x3000 : kFullWidthAt + (cp - 0xFF00);
}

constexpr auto kKinsoku = [] {
  std::array<std::uint8_t, kFullWidthAt + (kFullWidthEnd - 0xFF00)> table{};
  for (const char32_t cp : kCloses) table[KinsokuIndex(cp)] |= kClosesBit;
  for (const char32_t cp : kOpens) table[KinsokuIndex(cp)] |= kOpensBit;
  return table;
}();

std::uint8_t KinsokuOf(char32_t cp) noexcept {
  if ((cp >= 0x3000 && cp < 0x3100) || (cp >= 0xFF00 && cp < kFullWidthEnd)) {
    return kKinsoku[KinsokuIndex(cp)];
  }
  return 0;
}

bool Closes(char32_t cp) noexcept {
  return (KinsokuOf(cp) & kClosesBit) != 0;
}

bool Opens(char32_t cp) noexcept {
  return (KinsokuOf(cp) & kOpensBit) != 0;
}

// The width of a code point that always stands alone as a cluster, when the next one is
// also such a one or none follows: 1 or 2; 0 for any other code point, which utf8proc
// then measures. Printable Latin letters, ideographs, kana, Hangul syllables and
// full-width forms make up most text; none of them is a mark, a joiner, a prepended
// character, a Hangul jamo or a regional indicator, nor takes the emoji presentation.
int PlainWidth(char32_t cp) noexcept {
  if (cp >= 0x20 && cp < 0x7F) return 1;
  // Less the soft hyphen and the two signs that are also emoji.
  if (cp >= 0xA0 && cp < 0x300) return cp == 0xAD || cp == 0xA9 || cp == 0xAE ? 0 : 1;
  if (cp >= 0x4E00 && cp <= 0x9FFF) return 2;
  if (cp >= 0xAC00 && cp <= 0xD7A3) return 2;
  // Less two unassigned points and the combining sound marks.
  if (cp >= 0x3041 && cp <= 0x30FF) return cp >= 0x3097 && cp <= 0x309A ? 0 : 2;
  // Less the combining tone marks and two signs that are also emoji.
  if (cp >= 0x3000 && cp <= 0x303E) {
    return (cp >= 0x302A && cp <= 0x302F) || cp == 0x3030 || cp == 0x303D ? 0 : 2;
  }
  if (cp >= 0xFF01 && cp <= 0xFF60) return 2;
  return 0;
}

// Kinsoku applies to punctuation and small kana only, none of which is an ideograph.
bool MayHaveKinsoku(char32_t cp) noexcept {
  return (cp >= 0x3000 && cp <= 0x30FF) || (cp >= 0xFF00 && cp <= 0xFF65);
}

}  // namespace

Cluster ClusterWalker::Next() noexcept {
  const unsigned char* const p = at_;
  if (first_length_ == 0) first_length_ = Decode(p, end_, first_);
  if (first_length_ == 0) {
    first_length_ = 0;
    at_ = p + 1;
    return {1, 1, false, false, false};
  }
  const char32_t first = first_;
  const unsigned char* q = p + first_length_;
  const int known_plain = first_plain_;
  first_length_ = 0;
  first_plain_ = 0;
  // A printable ASCII character followed by another, or by the end: the common case.
  if (first < 0x80 && (q == end_ || *q < 0x80)) {
    at_ = q;
    return {1, 1, false, false, false};
  }
  // A plain character followed by another plain one, a blank, a control or the end; the
  // next one, decoded here, is kept for the next call.
  if (const int plain = known_plain > 0 ? known_plain : PlainWidth(first); plain > 0) {
    char32_t next = 0;
    int next_length = 0;
    int next_plain = 0;
    if (q == end_ || EndsCluster(*q) ||
        ((next_length = Decode(q, end_, next)) > 0 && (next_plain = PlainWidth(next)) > 0)) {
      if (next_length > 0) {
        first_ = next;
        first_length_ = next_length;
        first_plain_ = next_plain;
      }
      at_ = q;
      const bool wide = plain == 2;
      const bool kinsoku = wide && MayHaveKinsoku(first);
      return {static_cast<std::size_t>(q - p), static_cast<std::uint8_t>(plain), wide,
              kinsoku && Closes(first), kinsoku && Opens(first)};
    }
  }

  int columns = std::max(utf8proc_charwidth(static_cast<utf8proc_int32_t>(first)), 0);
  bool emoji_presentation = false;
  bool flag = false;
  utf8proc_int32_t state = 0;
  char32_t previous = first;
  while (q < end_ && !EndsCluster(*q)) {
    char32_t cp = 0;
    const int length = Decode(q, end_, cp);
    if (length == 0) break;
    if (utf8proc_grapheme_break_stateful(static_cast<utf8proc_int32_t>(previous),
                                         static_cast<utf8proc_int32_t>(cp), &state)) {
      first_ = cp;
      first_length_ = length;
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
  at_ = q;
  return {static_cast<std::size_t>(q - p), static_cast<std::uint8_t>(columns), wide,
          wide && Closes(first), wide && Opens(first)};
}

Cluster NextCluster(const unsigned char* p, const unsigned char* end) noexcept {
  return ClusterWalker(p, end).Next();
}

}  // namespace orato::flow
