/*
 * Measures escape sequences by their byte forms and uses the lengths to cut style changes out of
 * text. ReadEscape picks the form from the byte after ESC, and AppendWithoutSgr steps over each
 * sequence by the length returned.
 */
#include "orato/orato-fmt/escape_sequence.h"

namespace orato::fmt {

namespace {

bool InRange(char c, int lo, int hi) {
  const int u = static_cast<unsigned char>(c);
  return u >= lo && u <= hi;
}

EscapeSequence ReadCsi(std::string_view text) {
  std::size_t i = 2;
  bool sgr_params = true;
  while (i < text.size() && InRange(text[i], 0x30, 0x3f)) {
    const char c = text[i++];
    if (!(InRange(c, '0', '9') || c == ';' || c == ':')) sgr_params = false;
  }
  const std::size_t params_end = i;
  while (i < text.size() && InRange(text[i], 0x20, 0x2f)) ++i;
  if (i < text.size() && InRange(text[i], 0x40, 0x7e)) {
    // ESC [ 1 ; 3 1 m gives length 7 and true; a '?' among the parameters or an intermediate after
    // them gives false.
    const bool sgr = sgr_params && i == params_end && text[i] == 'm';
    return {i + 1, sgr};
  }
  return {i, false};
}

// OSC, DCS, SOS, PM, APC: everything up to BEL or ESC \ (both included).
EscapeSequence ReadString(std::string_view text) {
  for (std::size_t i = 2; i < text.size(); ++i) {
    if (text[i] == '\a') return {i + 1, false};
    // An ESC without the backslash stays outside the length, so the caller's next search finds it
    // as a new sequence.
    if (text[i] == kEsc) return {i + 1 < text.size() && text[i + 1] == '\\' ? i + 2 : i, false};
  }
  return {text.size(), false};
}

}  // namespace

EscapeSequence ReadEscape(std::string_view text) noexcept {
  if (text.size() < 2) return {text.size(), false};
  switch (text[1]) {
    case '[':
      return ReadCsi(text);
    case ']':
    case 'P':
    case 'X':
    case '^':
    case '_':
      return ReadString(text);
    default:
      break;
  }
  std::size_t i = 1;
  while (i < text.size() && InRange(text[i], 0x20, 0x2f)) ++i;
  if (i < text.size() && InRange(text[i], 0x30, 0x7e)) return {i + 1, false};
  // At least 1, for the ESC itself, so the loop in AppendWithoutSgr always advances.
  return {i, false};
}

void AppendWithoutSgr(std::string_view text, std::string* out) {
  std::size_t from = 0;
  for (std::size_t at = text.find(kEsc); at != std::string_view::npos; at = text.find(kEsc, at)) {
    const EscapeSequence e = ReadEscape(text.substr(at));
    if (e.sgr) {
      // Also carries the other sequences passed since from, which only an SGR moves.
      out->append(text.substr(from, at - from));
      from = at + e.length;
    }
    at += e.length;
  }
  out->append(text.substr(from));
}

}  // namespace orato::fmt
