#include "orato/orato-fmt/word_spacing.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "orato/flow/escape_reader.h"
#include "orato/textbuf/text_functions.h"

namespace orato::fmt {

namespace {

// Bytes that end a run of ordinary text: what the engine takes for a blank (a form feed
// never reaches it: it is a line of its own) and ESC.
constexpr std::array<bool, 256> kSpecial = [] {
  std::array<bool, 256> t{};
  t[' '] = t['\t'] = t['\v'] = t['\r'] = true;
  t[static_cast<unsigned char>(flow::kEsc)] = true;
  return t;
}();

// The sentence rule as a table, looked up at every blank.
const std::array<bool, 256> kEndsSentence = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) t[c] = EndsSentence(static_cast<std::uint8_t>(c));
  return t;
}();

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\r';
}

// Whether text holds a byte below 0x20 (ESC, tab, vertical tab, carriage return are all
// there), eight bytes at a time.
bool HasControl(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  const char* p = text.data();
  const char* const end = p + text.size();
  for (; end - p >= 8; p += 8) {
    std::uint64_t x;
    std::memcpy(&x, p, 8);
    if (((x - 0x20 * kOnes) & ~x & 0x80 * kOnes) != 0) return true;
  }
  for (; p < end; ++p)
    if (static_cast<unsigned char>(*p) < 0x20) return true;
  return false;
}

// Whether text already has the blanks that the spacing wants, as most lines have: then
// it goes to the engine as it is.
bool AlreadySpaced(std::string_view text, SentenceSpacing spacing) {
  if (HasControl(text)) return false;
  if (text.empty()) return true;
  // Blanks at the front and at the end go.
  if (text.front() == ' ' || text.back() == ' ') return false;
  // A byte at a time: the runs between blanks are words, a few bytes each, too short for a
  // search to pay for its call.
  for (std::size_t at = 1; at < text.size(); ++at) {
    if (text[at] != ' ') continue;
    const bool ends = kEndsSentence[static_cast<unsigned char>(text[at - 1])];
    std::size_t after = at + 1;
    while (text[after] == ' ') ++after;  // the text ends in a non-blank
    const std::size_t run = after - at;
    if (run > 2) return false;
    if (run == 2 && !(ends && spacing != SentenceSpacing::kOne)) return false;
    if (run == 1 && ends && spacing == SentenceSpacing::kTwo) return false;
    at = after;
  }
  return true;
}

}  // namespace

std::string_view WordSpacer::Space(std::string_view text, SentenceSpacing spacing) {
  if (AlreadySpaced(text, spacing)) return text;
  // A single blank may become two: never more than twice the text.
  if (buffer_.size() < 2 * text.size()) buffer_.resize(2 * text.size());
  char* const out = buffer_.data();
  char* d = out;
  const char* p = text.data();
  const char* const end = p + text.size();
  // The last byte of text copied, which the sentence rule looks at; escape sequences
  // between it and the blanks take no part.
  unsigned char last = 0;
  bool seen = false;  // a byte of text came before
  // Of the blanks since that byte, which escape sequences may part but which are one gap:
  std::size_t run_blanks = 0;   // in the input
  bool run_wide = false;        // two or more, or a tab
  std::size_t run_written = 0;  // written out
  while (p < end) {
    // Ordinary text, copied a byte at a time: words are short.
    if (!kSpecial[static_cast<unsigned char>(*p)]) {
      last = static_cast<unsigned char>(*p);
      *d++ = *p++;
      seen = true;
      run_blanks = 0;
      run_wide = false;
      run_written = 0;
      continue;
    }
    if (*p == flow::kEsc) {
      const std::size_t n = flow::ScanEscape(p, end).length;
      std::memcpy(d, p, n);
      d += n;
      p += n;
      continue;
    }
    const char* const blanks = p;
    while (p < end && IsBlank(*p)) ++p;
    if (!seen || p == end) continue;  // no blanks at the piece's ends
    run_blanks += static_cast<std::size_t>(p - blanks);
    run_wide = run_wide || run_blanks >= 2 || *blanks == '\t';
    const bool ends = kEndsSentence[last];
    const bool two = ends && (spacing == SentenceSpacing::kTwo ||
                              (spacing == SentenceSpacing::kKeep && run_wide));
    for (const std::size_t want = two ? 2 : 1; run_written < want; ++run_written) *d++ = ' ';
  }
  return {out, static_cast<std::size_t>(d - out)};
}

}  // namespace orato::fmt
