/*
 * Checks KeyDecoder by feeding it terminal bytes and comparing the character and scan code pairs
 * it appends to a vector. Table rows run twice, once as a single read and once as a read per byte,
 * and both must give the same keys. Flush plays the time-out that settles whatever the decoder
 * still holds when the input stops. Two tests outside the table cover bytes held between Feed
 * calls and the one pair that typed bytes must not produce.
 */
#include "orato/platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orato::platform {

// Keys in failure messages as {ch, scan}.
void PrintTo(const KeyCode& k, std::ostream* os) {
  *os << "{" << static_cast<int>(k.ch) << ", 0x" << std::hex << static_cast<int>(k.scan) << "}";
}

namespace {

struct Case {
  // Also the suffix of the test's name, so it must be unique in the table and made of letters and
  // digits.
  const char* name;
  // A std::string because a row may hold NUL: B({0}) is one byte long, where a plain C string
  // would end before it.
  std::string bytes;
  std::vector<KeyCode> keys;  // after the input, and the time-out if it ends pending
};

constexpr KeyCode kEsc{27, 0x01};
// Character 0 marks a key that is told by its scan code alone, so Ext(0x48) is {0, 0x48}.
constexpr KeyCode Ext(std::uint8_t scan) {
  return {0, scan};
}

// Literals with NUL and bytes above 0x7F.
std::string B(std::initializer_list<int> bytes) {
  std::string s;
  // The cast keeps the byte's bit pattern even where char is signed, and += appends a NUL like any
  // other character.
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}

// In a modifier parameter the value is 1 plus Shift 1, Alt 2 and Ctrl 4: 5 is Ctrl, while 7 is Alt
// with Ctrl and must give the Alt code, 0x97 for Home. A \x escape takes in every hex digit after
// it, so a row with Esc before such a digit needs its literal split, as AltDigit does.
const Case kCases[] = {
    // Characters and control keys.
    {"Letter", "a", {{'a', 0x1E}}},
    {"Capital", "Q", {{'Q', 0x10}}},
    {"DigitAndPunctuation", "7/", {{'7', 0x08}, {'/', 0x35}}},
    {"Space", " ", {{' ', 0x39}}},
    {"Enter", "\r", {{13, 0x1C}}},
    {"CtrlEnter", "\n", {{10, 0x1C}}},
    {"Tab", "\t", {{9, 0x0F}}},
    {"BackspaceAsDel", "\x7f", {{8, 0x0E}}},
    {"BackspaceAsBs", "\x08", {{8, 0x0E}}},
    {"CtrlC", "\x03", {{3, 0x2E}}},
    {"CtrlZ", "\x1a", {{0x1A, 0x2C}}},
    {"CtrlBackslash", "\x1c", {{0x1C, 0x2B}}},
    {"CtrlAt", B({0}), {Ext(0x03)}},
    {"SeveralInOneRead", "ab\x1b[Bc", {{'a', 0x1E}, {'b', 0x30}, Ext(0x50), {'c', 0x2E}}},
    // Cursor keys, xterm and SS3 forms, with modifiers.
    {"Up", "\x1b[A", {Ext(0x48)}},
    {"UpSs3", "\x1bOA", {Ext(0x48)}},
    {"LeftRightDown", "\x1b[D\x1b[C\x1bOB", {Ext(0x4B), Ext(0x4D), Ext(0x50)}},
    {"HomeEnd", "\x1b[H\x1bOF", {Ext(0x47), Ext(0x4F)}},
    {"ShiftUpIsUp", "\x1b[1;2A", {Ext(0x48)}},
    {"CtrlRight", "\x1b[1;5C", {Ext(0x74)}},
    {"AltLeft", "\x1b[1;3D", {Ext(0x9B)}},
    {"CtrlAltWinsAlt", "\x1b[1;7H", {Ext(0x97)}},
    {"TildeKeys",
     "\x1b[1~\x1b[2~\x1b[3~\x1b[4~\x1b[5~\x1b[6~",
     {Ext(0x47), Ext(0x52), Ext(0x53), Ext(0x4F), Ext(0x49), Ext(0x51)}},
    {"CtrlPageDown", "\x1b[6;5~", {Ext(0x76)}},
    {"KittyEventTypeIgnored", "\x1b[1;5:1A", {Ext(0x8D)}},
    {"Keypad5", "\x1b[E\x1b[G", {Ext(0x4C), Ext(0x4C)}},
    {"ShiftTab", "\x1b[Z", {Ext(0x0F)}},
    {"RxvtCtrlHome", "\x1b[7^", {Ext(0x77)}},
    // Function keys.
    {"F1ToF4Ss3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {Ext(0x3B), Ext(0x3C), Ext(0x3D), Ext(0x3E)}},
    {"ShiftF1", "\x1b[1;2P", {Ext(0x54)}},
    {"CtrlF3Ss3Modifier", "\x1bO5R", {Ext(0x60)}},
    {"F5ToF10",
     "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
     {Ext(0x3F), Ext(0x40), Ext(0x41), Ext(0x42), Ext(0x43), Ext(0x44)}},
    {"F11F12", "\x1b[23~\x1b[24~", {Ext(0x85), Ext(0x86)}},
    {"AltF12", "\x1b[24;3~", {Ext(0x8C)}},
    {"LinuxF1ToF5", "\x1b[[A\x1b[[E", {Ext(0x3B), Ext(0x3F)}},
    {"LinuxShiftF1AndF8", "\x1b[25~\x1b[34~", {Ext(0x54), Ext(0x5B)}},
    {"KeypadEnterApplicationMode", "\x1bOM\x1bOp", {{13, 0x1C}, {'0', 0x52}}},
    // Alt as an Esc prefix.
    {"AltLetter", "\x1bx", {Ext(0x2D)}},
    {"AltDigit",
     "\x1b"
     "1",
     {Ext(0x78)}},
    {"AltBackspace", "\x1b\x7f", {Ext(0x0E)}},
    {"EscThenControlByte", "\x1b\x01", {kEsc, {1, 0x1E}}},
    {"EscEscThenArrow", "\x1b\x1b[A", {kEsc, Ext(0x48)}},
    // Pending at the end of the input: what the time-out makes of it.
    {"LoneEsc", "\x1b", {kEsc}},
    {"EscBracketAloneIsAltBracket", "\x1b[", {Ext(0x1A)}},
    {"EscOAloneIsAltO", "\x1bO", {Ext(0x18)}},
    {"UnfinishedSequence", "\x1b[1;5", {kEsc}},
    {"UnfinishedCharacter", B({0xC3}), {{'?', 0}}},
    // Unknown and broken sequences: one key, and a breaking byte counts on its own.
    {"UnknownTilde", "\x1b[99~", {kEsc}},
    {"UnknownFinal", "\x1b[1;2x", {kEsc}},
    {"ReplyToAQuery", "\x1b[?62;22c", {kEsc}},
    {"BrokenByControlByte", "\x1b[1;\x03", {kEsc, {3, 0x2E}}},
    {"BrokenByEsc", "\x1b[12\x1b[A", {kEsc, Ext(0x48)}},
    {"OverlongSequence", "\x1b[" + std::string(500, '1') + "~x", {kEsc, {'x', 0x2D}}},
    {"LinuxFKeyBroken", "\x1b[[Z", {kEsc}},
    // UTF-8 back to the code page; what it lacks is '?'.
    {"AccentedLetter", "\xc3\xa9", {{0x82, 0}}},
    {"BlockGraphic", "\xe2\x96\x88", {{0xDB, 0}}},
    {"SmileyGlyph", "\xe2\x98\xba", {{0x01, 0}}},
    {"NotInCodePage", "\xe2\x82\xac", {{'?', 0}}},
    {"FourByteCharacter", "\xf0\x9f\x98\x80", {{'?', 0}}},
    {"Latin1ByteBeforeSpace", B({0xE9, ' '}), {{'?', 0}, {' ', 0x39}}},
    {"StrayContinuationAndBadLead", B({0x80, 0xFF}), {{'?', 0}, {'?', 0}}},
    {"OverlongEncoding", B({0xE0, 0x80, 0xAF}), {{'?', 0}}},
};

// Must stay in the namespace of Case, where GoogleTest finds it by argument lookup.
void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class KeyDecoderTest : public ::testing::TestWithParam<Case> {};

std::vector<KeyCode> DecodeWhole(const std::string& bytes) {
  KeyDecoder d;
  std::vector<KeyCode> keys;
  d.Feed(bytes, keys);
  // Skipped when nothing is held, so a row such as "a" passes only if Feed alone gives its key.
  if (d.Pending()) d.Flush(keys);
  // One time-out has to settle everything held, however much of a sequence had arrived.
  EXPECT_FALSE(d.Pending());
  return keys;
}

// The same bytes arriving one read per byte.
std::vector<KeyCode> DecodeByteByByte(const std::string& bytes) {
  KeyDecoder d;
  std::vector<KeyCode> keys;
  // No Flush between bytes: it would turn the Esc of "\x1b[A" into a key before the rest arrived.
  for (char c : bytes) d.Feed(std::string(1, c), keys);
  if (d.Pending()) d.Flush(keys);
  return keys;
}

TEST_P(KeyDecoderTest, GivesThePcKeys) {
  const Case& c = GetParam();
  EXPECT_EQ(DecodeWhole(c.bytes), c.keys);
  EXPECT_EQ(DecodeByteByByte(c.bytes), c.keys);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyDecoderTest, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(KeyDecoderWaitTest, HoldsAnUnfinishedSequenceUntilTheRestOrTheTimeOut) {
  KeyDecoder d;
  std::vector<KeyCode> keys;
  d.Feed("\x1b[1;5", keys);
  EXPECT_TRUE(keys.empty());
  EXPECT_TRUE(d.Pending());
  d.Feed("A", keys);
  EXPECT_EQ(keys, (std::vector<KeyCode>{Ext(0x8D)}));
  EXPECT_FALSE(d.Pending());

  // Feed and Flush append, so the earlier key has to go before the next comparison.
  keys.clear();
  d.Feed("x\x1b", keys);
  // The held Esc does not delay the finished key in front of it.
  EXPECT_EQ(keys, (std::vector<KeyCode>{{'x', 0x2D}}));
  EXPECT_TRUE(d.Pending());
  d.Flush(keys);
  EXPECT_EQ(keys, (std::vector<KeyCode>{{'x', 0x2D}, kEsc}));
  EXPECT_FALSE(d.Pending());
  // Nothing held: a time-out adds nothing.
  d.Flush(keys);
  EXPECT_EQ(keys.size(), 2u);
}

TEST(KeyDecoderWaitTest, NeverGivesTheCtrlBreakEntry) {
  // {0, 0} is what the keyboard stores for Ctrl-Break; no typed byte may become it.
  for (int b = 0; b < 256; ++b) {
    for (const char* prefix : {"", "\x1b"}) {
      // DecodeWhole also flushes, so bytes that only start something, such as 0xC3 or Esc with
      // '[', are checked for what the time-out makes of them.
      const std::vector<KeyCode> keys = DecodeWhole(std::string(prefix) + static_cast<char>(b));
      // Either half may be zero alone: Ctrl-@ gives {0, 0x03} and an undecodable byte gives {'?',
      // 0}.
      for (KeyCode k : keys) EXPECT_FALSE(k.ch == 0 && k.scan == 0) << "byte " << b;
    }
  }
}

}  // namespace
}  // namespace orato::platform
