#include "orato/flow/sgr_writer.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "orato/platform/sgr_sequence.h"

namespace orato::flow {
namespace {

// The codes of every set of the seven attributes, each after a ';', in the order of
// kCodes: a style is written once or twice for every coloured word, and a look in the
// table is cheaper than seven tests.
struct AttributeCodes {
  char bytes[15];
  std::uint8_t length;
};
static_assert(sizeof(AttributeCodes) == 16);

constexpr std::array<AttributeCodes, 128> MakeAttributeCodes() {
  constexpr struct {
    Style::Attribute attribute;
    char code;
  } kCodes[] = {
      {Style::kBold, '0' + platform::kSgrBold},
      {Style::kDim, '2'},
      {Style::kItalic, '3'},
      {Style::kUnderline, '0' + platform::kSgrUnderline},
      {Style::kBlink, '0' + platform::kSgrBlink},
      {Style::kReverse, '0' + platform::kSgrReverse},
      {Style::kStrike, '9'},
  };
  std::array<AttributeCodes, 128> table{};
  for (std::size_t set = 0; set < table.size(); ++set) {
    AttributeCodes& t = table[set];
    for (const auto& c : kCodes) {
      if ((set & c.attribute) == 0) continue;
      t.bytes[t.length++] = ';';
      t.bytes[t.length++] = c.code;
    }
  }
  return table;
}
constexpr std::array<AttributeCodes, 128> kAttributeCodes = MakeAttributeCodes();

// ';' and n (0-999) in decimal.
char* PutCode(char* p, int n) noexcept {
  *p++ = ';';
  if (n >= 100) *p++ = static_cast<char>('0' + n / 100);
  if (n >= 10) *p++ = static_cast<char>('0' + n / 10 % 10);
  *p++ = static_cast<char>('0' + n % 10);
  return p;
}

// 30-37 and 90-97 for the sixteen PC colours.
constexpr std::array<std::uint8_t, 16> MakePcCodes() {
  std::array<std::uint8_t, 16> codes{};
  for (int c = 0; c < 16; ++c) codes[c] = static_cast<std::uint8_t>(platform::SgrForeground(c));
  return codes;
}
constexpr std::array<std::uint8_t, 16> kPcCodes = MakePcCodes();

char* PutInk(char* p, const Ink& ink, bool background) noexcept {
  const int offset = background ? 10 : 0;
  switch (ink.kind) {
    case Ink::Kind::kDefault:
      return p;
    case Ink::Kind::kPc:
      // Ten more for a background, the bright ones 100-107.
      return PutCode(p, kPcCodes[ink.a & 0x0F] + offset);
    case Ink::Kind::kIndex:
      p = PutCode(p, platform::kSgrForegroundRgb + offset);
      p = PutCode(p, 5);
      return PutCode(p, ink.a);
    case Ink::Kind::kRgb:
      p = PutCode(p, platform::kSgrForegroundRgb + offset);
      p = PutCode(p, platform::kSgrRgbSelector);
      p = PutCode(p, ink.a);
      p = PutCode(p, ink.g);
      return PutCode(p, ink.b);
  }
  return p;
}

}  // namespace

std::size_t WriteStyleSgr(const Style& style, char* out) noexcept {
  // From a known state, whatever was set before.
  std::memcpy(out, "\x1b[0", 3);
  const AttributeCodes& codes = kAttributeCodes[style.Attributes() & 0x7F];
  std::memcpy(out + 3, codes.bytes, sizeof codes.bytes);
  char* p = out + 3 + codes.length;
  // Most styles leave one ink or both as the terminal's: no call for them.
  if (style.Foreground().kind != Ink::Kind::kDefault) p = PutInk(p, style.Foreground(), false);
  if (style.Background().kind != Ink::Kind::kDefault) p = PutInk(p, style.Background(), true);
  *p++ = 'm';
  return static_cast<std::size_t>(p - out);
}

}  // namespace orato::flow
