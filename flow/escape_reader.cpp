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
  constexpr int kMaxFields = 32;
  // Each field set as it is reached: most sequences have one or two of the 32.
  Field fields[kMaxFields];
  fields[0] = kEmptyField;
  int count = 1;
  for (const char c : params) {
    Field& f = fields[count - 1];
    if (c == ';') {
      if (count == kMaxFields) break;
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
    switch (p) {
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
        style = style.With(Style::kUnderline, fields[i].parts == 1 || fields[i].part[1] != 0);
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
      case 38:
        if (ExtendedInk(fields, count, i, ink, used)) style = style.WithFg(ink);
        i += used;
        break;
      case 39:
        style = style.WithFg(Ink());
        break;
      case 48:
        if (ExtendedInk(fields, count, i, ink, used)) style = style.WithBg(ink);
        i += used;
        break;
      case 49:
        style = style.WithBg(Ink());
        break;
      default:
        if (p >= 30 && p <= 37) style = style.WithFg(AnsiInk(p - 30, false));
        if (p >= 90 && p <= 97) style = style.WithFg(AnsiInk(p - 90, true));
        if (p >= 40 && p <= 47) style = style.WithBg(AnsiInk(p - 40, false));
        if (p >= 100 && p <= 107) style = style.WithBg(AnsiInk(p - 100, true));
        break;
    }
  }
}

}  // namespace orato::flow
