/*
 * Drives a Flow with scripted calls and measures text by means of utf8proc alone, so that the
 * tests have a yardstick apart from the engine. FlowLines collects what the Flow hands its
 * callback. A test can then strip the escapes from a line and measure or validate what remains,
 * since Columns counts any escape bytes left in as text.
 */
#include "tests/flow/flow_capture.h"

#include <utf8proc.h>

#include <algorithm>

namespace orato::testing {

std::vector<std::string> FlowLines(const FlowOptions& options, const std::vector<Call>& calls) {
  std::vector<std::string> lines;
  {
    // Each line is copied out of its view. The callback holds a reference to lines, so the Flow's
    // scope closes before lines is returned.
    Flow flow([&](std::string_view line) { lines.emplace_back(line); }, options);
    for (const Call& c : calls) {
      switch (c.verb) {
        case Call::kSay:
          flow.Say(c.text);
          break;
        case Call::kSayLn:
          flow.SayLn(c.text);
          break;
        case Call::kSayPara:
          flow.SayPara(c.text);
          break;
        case Call::kFlush:
          flow.Flush();
          break;
      }
    }
    flow.Flush();
  }
  return lines;
}

std::string WithoutEscapes(std::string_view line) {
  std::string out;
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] != '\x1b') {
      out += line[i++];
      continue;
    }
    ++i;
    if (i < line.size() && line[i] == '[') {
      ++i;
      while (i < line.size() && !(line[i] >= 0x40 && line[i] <= 0x7E)) ++i;
      ++i;
    } else if (i < line.size() && line[i] == ']') {
      while (i < line.size() && line[i] != '\a' &&
             !(line[i] == '\x1b' && i + 1 < line.size() && line[i + 1] == '\\'))
        ++i;
      // BEL is one byte, ESC backslash two. An unterminated string leaves i past the end, which
      // the loop's `<` test takes as done.
      i += i < line.size() && line[i] == '\a' ? 1 : 2;
    } else {
      ++i;
    }
  }
  return out;
}

std::size_t Columns(std::string_view text) {
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  auto size = static_cast<utf8proc_ssize_t>(text.size());
  std::size_t columns = 0;
  utf8proc_int32_t previous = -1;
  utf8proc_int32_t state = 0;
  int cluster = 0;
  int ri = 0;
  bool vs16 = false;
  // Adds the finished cluster, nothing while previous is still -1. "e" with U+0301 has widths 1
  // and 0, so it counts 1; two regional indicators make ri 2 and count 2.
  auto close = [&] {
    if (previous >= 0)
      columns += static_cast<std::size_t>(vs16 || ri >= 2 ? 2 : std::min(cluster, 2));
    cluster = 0;
    ri = 0;
    vs16 = false;
  };
  while (size > 0) {
    utf8proc_int32_t cp = 0;
    const utf8proc_ssize_t n = utf8proc_iterate(p, size, &cp);
    // Ill-formed bytes give the largest size_t, which no real width equals.
    if (n <= 0) return static_cast<std::size_t>(-1);
    const bool blank = cp == ' ';
    // A blank is a cluster of its own, so a mark behind it starts another.
    const bool starts = previous < 0 || blank || previous == ' ' ||
                        utf8proc_grapheme_break_stateful(previous, cp, &state);
    if (starts) {
      close();
      state = 0;  // afresh with each cluster, as the engine's walk starts
    }
    // The presentation selector widens the character in front of it, if there is one.
    if (cp == 0xFE0F && previous >= 0 && previous != ' ' && !starts) vs16 = true;
    cluster = std::max(cluster, utf8proc_charwidth(cp));
    if (cp >= 0x1F1E6 && cp <= 0x1F1FF) ++ri;
    previous = cp;
    p += n;
    size -= n;
  }
  // No later code point closes the last cluster.
  close();
  return columns;
}

bool ValidUtf8(std::string_view text) {
  const auto* p = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
  auto size = static_cast<utf8proc_ssize_t>(text.size());
  while (size > 0) {
    utf8proc_int32_t cp = 0;
    const utf8proc_ssize_t n = utf8proc_iterate(p, size, &cp);
    if (n <= 0) return false;
    p += n;
    size -= n;
  }
  return true;
}

// Four bytes hold the longest encoding; past U+10FFFF utf8proc writes none and the string is
// empty.
std::string Utf8(char32_t cp) {
  utf8proc_uint8_t bytes[4];
  const utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), bytes);
  return std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(n));
}

}  // namespace orato::testing
