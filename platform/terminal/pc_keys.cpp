/*
 * Turns bytes and named keys into the PC's pairs of character and scan code. A table built at
 * compile time maps ASCII to the keys of the US layout; KeyOfByte and AltKeyOfByte settle their
 * special cases before using it. A second table holds four codes for each extended key, and
 * ExtendedKey picks one by modifier.
 */
#include "orato/platform/terminal/pc_keys.h"

#include <array>

namespace orato::platform {
namespace {

constexpr std::array<std::uint8_t, 128> kScanCodes = [] {
  std::array<std::uint8_t, 128> t{};
  // Neighbouring keys have consecutive scan codes: 'e', third in the row from 0x10, gets 0x12, and
  // so does 'E'. Only the end of `lower` stops the loop, so `upper` must be as long.
  auto row = [&t](const char* lower, const char* upper, std::uint8_t first) {
    for (int i = 0; lower[i] != '\0'; ++i) {
      t[static_cast<unsigned char>(lower[i])] = static_cast<std::uint8_t>(first + i);
      t[static_cast<unsigned char>(upper[i])] = static_cast<std::uint8_t>(first + i);
    }
  };
  row("1234567890-=", "!@#$%^&*()_+", 0x02);
  row("qwertyuiop[]", "QWERTYUIOP{}", 0x10);
  row("asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E);
  row("\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B);
  t[' '] = 0x39;
  // Control bytes: Ctrl with a letter or with the keys of [ \ ] ^ _.
  for (int c = 1; c <= 26; ++c) t[c] = t['a' + c - 1];
  t[0x1B] = 0x01;
  // Copied from entries the rows filled, so these must come after them: 0x1E gets the 6 key's
  // 0x07.
  t[0x1C] = t['\\'];
  t[0x1D] = t[']'];
  t[0x1E] = t['6'];
  t[0x1F] = t['-'];
  return t;
}();

struct ExtendedCodes {
  std::uint8_t plain, shift, ctrl, alt;
};

// Indexed by NamedKey.
constexpr ExtendedCodes kExtended[] = {
    {0x48, 0x48, 0x8D, 0x98},  // Up
    {0x50, 0x50, 0x91, 0xA0},  // Down
    {0x4B, 0x4B, 0x73, 0x9B},  // Left
    {0x4D, 0x4D, 0x74, 0x9D},  // Right
    {0x47, 0x47, 0x77, 0x97},  // Home
    {0x4F, 0x4F, 0x75, 0x9F},  // End
    {0x49, 0x49, 0x84, 0x99},  // Page Up
    {0x51, 0x51, 0x76, 0xA1},  // Page Down
    {0x52, 0x52, 0x92, 0xA2},  // Insert
    {0x53, 0x53, 0x93, 0xA3},  // Delete
    {0x4C, 0x4C, 0x8F, 0x4C},  // keypad 5
    {0x0F, 0x0F, 0x94, 0xA5},  // Shift-Tab
    {0x3B, 0x54, 0x5E, 0x68},  // F1
    {0x3C, 0x55, 0x5F, 0x69}, {0x3D, 0x56, 0x60, 0x6A}, {0x3E, 0x57, 0x61, 0x6B},
    {0x3F, 0x58, 0x62, 0x6C}, {0x40, 0x59, 0x63, 0x6D}, {0x41, 0x5A, 0x64, 0x6E},
    {0x42, 0x5B, 0x65, 0x6F}, {0x43, 0x5C, 0x66, 0x70}, {0x44, 0x5D, 0x67, 0x71},  // F10
    {0x85, 0x87, 0x89, 0x8B},                                                      // F11
    {0x86, 0x88, 0x8A, 0x8C},                                                      // F12
};
// Checks the number of rows but not their order, which must follow the enumerators.
static_assert(std::size(kExtended) == static_cast<std::size_t>(NamedKey::kF12) + 1);

}  // namespace

std::uint8_t ScanCodeOf(std::uint8_t ascii) {
  return ascii < 128 ? kScanCodes[ascii] : 0;
}

KeyCode KeyOfByte(std::uint8_t byte) {
  switch (byte) {
    case 0x00:
      return {0, 0x03};  // Ctrl-@ is Ctrl-2, an extended key on the PC
    // Terminals differ in which of these two bytes Backspace sends, so both give the same key.
    case 0x08:
    case 0x7F:
      return {8, 0x0E};
    case 0x09:
      return {9, 0x0F};
    case 0x0A:
      return {0x0A, 0x1C};  // Ctrl-Enter
    case 0x0D:
      return {13, 0x1C};
    default:
      return {byte, ScanCodeOf(byte)};
  }
}

std::optional<KeyCode> AltKeyOfByte(std::uint8_t byte) {
  switch (byte) {
    case ' ':
      return KeyCode{' ', 0x39};
    case 0x08:
    case 0x7F:
      return KeyCode{0, 0x0E};
    case 0x09:
      return KeyCode{0, 0xA5};
    case 0x0D:
      return KeyCode{0, 0x1C};
    default:
      break;
  }
  // None tells the caller that Alt has no code here, so that TextKey goes on to try Ctrl or the
  // text.
  if (byte <= 0x20 || byte >= 0x7F) return std::nullopt;
  // Shifted characters share their key's code, so Alt with '!' or '1' gives 0x02 + 0x76 = 0x78.
  const std::uint8_t scan = kScanCodes[byte];
  // The digit row and - = have codes of their own with Alt.
  if (scan >= 0x02 && scan <= 0x0D) return KeyCode{0, static_cast<std::uint8_t>(scan + 0x76)};
  return KeyCode{0, scan};
}

KeyCode ExtendedKey(NamedKey key, int modifiers) {
  const ExtendedCodes& c = kExtended[static_cast<int>(key)];
  std::uint8_t scan = c.plain;
  // One modifier decides, Alt or Meta before Ctrl before Shift: F1 with Ctrl and Shift gives 0x5E.
  if ((modifiers & (mod::kAlt | mod::kMeta)) != 0) {
    scan = c.alt;
  } else if ((modifiers & mod::kCtrl) != 0) {
    scan = c.ctrl;
  } else if ((modifiers & mod::kShift) != 0) {
    scan = c.shift;
  }
  return {0, scan};
}

}  // namespace orato::platform
