#include "orato/flow/escape_reader.h"

#include <cstdint>

#include "orato/platform/pc_attribute.h"

namespace orato::flow {
namespace {

bool InRange(unsigned char c, unsigned char low, unsigned char high) noexcept {
  return c >= low && c <= high;
}

EscapeSpan ScanControlSequence(const char* p, const char* end) noexcept {
  const char* q = p + 2;
  bool sgr = true;
  while (q < end && InRange(static_cast<unsigned char>(*q), 0x30, 0x3F)) {
    if (*q != ';' && *q != ':' && !InRange(static_cast<unsigned char>(*q), '0', '9')) sgr = false;
    ++q;
  }
  while (q < end && InRange(static_cast<unsigned char>(*q), 0x20, 0x2F)) {
    sgr = false;
    ++q;
  }
  if (q == end) return {static_cast<std::size_t>(q - p), false, false};
  if (!InRange(static_cast<unsigned char>(*q), 0x40, 0x7E)) {
    return {static_cast<std::size_t>(q - p), false, false};
  }
  return {static_cast<std::size_t>(q + 1 - p), true, sgr && *q == 'm'};
}

EscapeSpan ScanString(const char* p, const char* end, bool bel_ends) noexcept {
  for (const char* q = p + 2; q < end; ++q) {
    if (bel_ends && *q == '\a') return {static_cast<std::size_t>(q + 1 - p), true, false};
    if (*q == kEsc && q + 1 < end && q[1] == '\\') {
      return {static_cast<std::size_t>(q + 2 - p), true, false};
    }
  }
  return {static_cast<std::size_t>(end - p), false, false};
}

// The PC colour of an ANSI colour number 0-7, brightened by 8 when asked.
Ink AnsiInk(int ansi, bool bright) noexcept {
  return Ink::Pc(Colour(platform::PcColourOfAnsi(ansi) + (bright ? 8 : 0)));
}

struct Field {
  static constexpr int kMaxParts = 6;
  int part[kMaxParts];
  int parts;
};
constexpr Field kEmptyField = {{}, 1};

// 38 and 48, in the forms 38;5;n, 38;2;r;g;b, 38:5:n, 38:2:r:g:b and 38:2::r:g:b. Gives
// the ink, and how many fields after this one it used.
bool ExtendedInk(const Field* f, int count, int at, Ink& ink, int& used) noexcept {
  const Field& self = f[at];
  used = 0;
  auto clamp = [](int v) { return static_cast<std::uint8_t>(v < 0 ? 0 : v > 255 ? 255 : v); };
  if (self.parts > 1) {
    if (self.part[1] == 5 && self.parts >= 3) {
      ink = Ink::Index(clamp(self.part[2]));
      return true;
    }
    if (self.part[1] == 2 && self.parts >= 5) {
      const int first = self.parts >= 6 ? 3 : 2;  // with or without the colour space id
      ink = Ink::Rgb(clamp(self.part[first]), clamp(self.part[first + 1]),
                     clamp(self.part[first + 2]));
      return true;
    }
    return false;
  }
  if (at + 1 >= count) return false;
  if (f[at + 1].part[0] == 5 && at + 2 < count) {
    ink = Ink::Index(clamp(f[at + 2].part[0]));
    used = 2;
    return true;
  }
  if (f[at + 1].part[0] == 2 && at + 4 < count) {
    ink = Ink::Rgb(clamp(f[at + 2].part[0]), clamp(f[at + 3].part[0]), clamp(f[at + 4].part[0]));
    used = 4;
    return true;
  }
  used = count - at - 1;  // a form not understood: the rest cannot be read safely
  return false;
}

constexpr int kMaxSgrFields = 32;

// Applies one code other than 38 and 48, which read the fields after them; underline: a 4
// without a sub-parameter, or with one other than 0.
void ApplyCode(int code, bool underline, Style& style) noexcept {
  switch (code) {
    case 0:
      style = Style();
      break;
    case 1:
      style = style.Bold();
      break;
    case 2:
      style = style.Dim();
      break;
    case 3:
      style = style.Italic();
      break;
    case 4:
      style = style.With(Style::kUnderline, underline);
      break;
    case 5:
    case 6:
      style = style.Blink();
      break;
    case 7:
      style = style.Reverse();
      break;
    case 9:
      style = style.Strike();
      break;
    case 21:
      style = style.Underline();
      break;
    case 22:
      style = style.With(Style::kBold, false).With(Style::kDim, false);
      break;
    case 23:
      style = style.With(Style::kItalic, false);
      break;
    case 24:
      style = style.With(Style::kUnderline, false);
      break;
    case 25:
      style = style.With(Style::kBlink, false);
      break;
    case 27:
      style = style.With(Style::kReverse, false);
      break;
    case 29:
      style = style.With(Style::kStrike, false);
      break;
    case 39:
      style = style.WithFg(Ink());
      break;
    case 49:
      style = style.WithBg(Ink());
      break;
    default:
      if (code >= 30 && code <= 37) style = style.WithFg(AnsiInk(code - 30, false));
      if (code >= 90 && code <= 97) style = style.WithFg(AnsiInk(code - 90, true));
      if (code >= 40 && code <= 47) style = style.WithBg(AnsiInk(code - 40, false));
      if (code >= 100 && code <= 107) style = style.WithBg(AnsiInk(code - 100, true));
      break;
  }
}

// The codes of params applied as they are read, where none has a sub-parameter or an
// extended colour and there are no more fields than ApplySgr reads: most sequences.
// false, with style as it was, for the rest.
bool ApplyPlainCodes(std::string_view params, Style& style) noexcept {
  // A reset, ESC [ 0 m, closes every coloured word.
  if (params.size() == 1 && params[0] == '0') {
    style = Style();
    return true;
  }
  Style s = style;
  int fields = 1;
  int v = 0;
  for (const char c : params) {
    if (c == ';') {
      if (fields == kMaxSgrFields || v == 38 || v == 48) return false;
      ApplyCode(v, true, s);
      ++fields;
      v = 0;
    } else if (c == ':') {
      return false;
    } else if (v < 100000) {
      v = v * 10 + (c - '0');
    }
  }
  if (v == 38 || v == 48) return false;
  ApplyCode(v, true, s);
  style = s;
  return true;
}

}  // namespace

EscapeSpan ScanAnyEscape(const char* p, const char* end) noexcept {
  if (end - p < 2) return {static_cast<std::size_t>(end - p), false, false};
  const auto c = static_cast<unsigned char>(p[1]);
  switch (c) {
    case '[':
      return ScanControlSequence(p, end);
    case ']':
      return ScanString(p, end, true);
    case 'P':
    case 'X':
    case '^':
    case '_':
      return ScanString(p, end, false);
    default:
      break;
  }
  const char* q = p + 1;
  while (q < end && InRange(static_cast<unsigned char>(*q), 0x20, 0x2F)) ++q;
  if (q == end) return {static_cast<std::size_t>(q - p), false, false};
  if (InRange(static_cast<unsigned char>(*q), 0x30, 0x7E)) {
    return {static_cast<std::size_t>(q + 1 - p), true, false};
  }
  return {static_cast<std::size_t>(q - p), false, false};
}

void ApplySgr(std::string_view params, Style& style) noexcept {
  if (ApplyPlainCodes(params, style)) return;
  // Each field set as it is reached: most sequences have one or two of the 32.
  Field fields[kMaxSgrFields];
  fields[0] = kEmptyField;
  int count = 1;
  for (const char c : params) {
    Field& f = fields[count - 1];
    if (c == ';') {
      if (count == kMaxSgrFields) break;
      fields[count++] = kEmptyField;
    } else if (c == ':') {
      if (f.parts < Field::kMaxParts) ++f.parts;
    } else if (f.parts <= Field::kMaxParts) {
      int& v = f.part[f.parts - 1];
      if (v < 100000) v = v * 10 + (c - '0');
    }
  }
  for (int i = 0; i < count; ++i) {
    const int p = fields[i].part[0];
    Ink ink;
    int used = 0;
    if (p == 38 || p == 48) {
      if (ExtendedInk(fields, count, i, ink, used)) {
        style = p == 38 ? style.WithFg(ink) : style.WithBg(ink);
      }
      i += used;
    } else {
      ApplyCode(p, fields[i].parts == 1 || fields[i].part[1] != 0, style);
    }
  }
}

}  // namespace orato::flow
