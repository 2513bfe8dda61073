// The kitty keyboard protocol through the whole input path (decoder, protocol, queue)
// into the PC's keyboard: byte sequences and the keys and shift states they give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orato/platform/terminal/escape_sequences.h"
#include "orato/platform/terminal/keyboard_input.h"

namespace orato::platform {

void PrintTo(const KeyCode& k, std::ostream* os) {
  *os << "{" << static_cast<int>(k.ch) << ", 0x" << std::hex << static_cast<int>(k.scan) << "}";
}

namespace {

constexpr std::uint8_t kLS = shift::kLeftShift;
constexpr std::uint8_t kRS = shift::kRightShift;
constexpr std::uint8_t kCtrl = shift::kCtrl;
constexpr std::uint8_t kAlt = shift::kAlt;
constexpr std::uint8_t kCaps = shift::kCapsLock;
constexpr std::uint8_t kNum = shift::kNumLock;
constexpr std::uint8_t kScroll = shift::kScrollLock;
constexpr std::uint8_t kIns = shift::kInsert;

constexpr KeyCode Ext(std::uint8_t scan) {
  return {0, scan};
}

// What one key wait would see: the keys stored and the shift state when it ended.
struct Step {
  std::vector<KeyCode> keys;
  std::uint8_t state;
  friend bool operator==(const Step&, const Step&) = default;
};

void PrintTo(const Step& s, std::ostream* os) {
  *os << "keys";
  for (KeyCode k : s.keys) PrintTo(k, os);
  *os << " state 0x" << std::hex << static_cast<int>(s.state);
}

struct Case {
  const char* name;
  std::string bytes;
  std::uint8_t start_state;
  std::vector<Step> steps;  // one per wait that the input ends
};

const Case kCases[] = {
    // Modifier keys alone. One seen terminal keeps the Shift bit on the release: the
    // event type decides, not the bits.
    {"ShiftPressAndReleaseEndTwoWaits", "\x1b[57441;2u\x1b[57441;2:3u", 0, {{{}, kLS}, {{}, 0}}},
    {"ShiftReleaseWithoutTheBit", "\x1b[57441;2u\x1b[57441;1:3u", 0, {{{}, kLS}, {{}, 0}}},
    {"RightShift", "\x1b[57447;2u\x1b[57447;2:3u", 0, {{{}, kRS}, {{}, 0}}},
    {"BothShifts",
     "\x1b[57441;2u\x1b[57447;2u\x1b[57441;2:3u",
     0,
     {{{}, kLS}, {{}, kLS | kRS}, {{}, kRS}}},
    {"CtrlLeftThenRightOverlapping",
     "\x1b[57442;5u\x1b[57448;5u\x1b[57442;5:3u\x1b[57448;1:3u",
     0,
     {{{}, kCtrl}, {{}, 0}}},
    {"AltAndAltGr",
     "\x1b[57443;3u\x1b[57443;3:3u\x1b[57453u",
     0,
     {{{}, kAlt}, {{}, 0}, {{}, kAlt}}},
    {"RepeatOfAHeldShiftChangesNothing",
     "\x1b[57441;2u\x1b[57441;2:2u\x1b[57441;2:2u",
     0,
     {{{}, kLS}}},
    {"SuperAloneIsNoPcKey", "\x1b[57444;9u\x1b[57444;9:3u", 0, {}},
    {"ModifierKeysKeepTheLocks", "\x1b[57441;66u", kCaps | kNum, {{{}, kLS | kCaps | kNum}}},
    // Lock keys toggle at the press; one seen terminal sends the lock bit one event
    // late (none on the press, set on the release), which must not toggle again.
    {"CapsLockOnLateBit", "\x1b[57358u\x1b[57358;65:3u", 0, {{{}, kCaps}}},
    {"CapsLockOffLateBit", "\x1b[57358;65u\x1b[57358;1:3u", kCaps, {{{}, 0}}},
    {"NumLock", "\x1b[57360;129u\x1b[57360;1:3u", kNum, {{{}, 0}}},
    {"ScrollLock", "\x1b[57359u\x1b[57359;1:3u", 0, {{{}, kScroll}}},
    {"LockKeyRepeatDoesNotToggle", "\x1b[57358u\x1b[57358;65:2u\x1b[57358;65:2u", 0, {{{}, kCaps}}},
    // An ordinary key's bits are right: they correct the locks and held keys, with the
    // key, in the same wait.
    {"LetterCorrectsAStaleCapsLock", "\x1b[98;65;66u", 0, {{{{'B', 0x30}}, kCaps}}},
    {"CapsLockLateBitThenALetter",
     "\x1b[57358u\x1b[57358;65:3u\x1b[98;65;66u",
     0,
     {{{}, kCaps}, {{{'B', 0x30}}, kCaps}}},
    {"KeyAfterAMissedShiftRelease",
     "\x1b[57441;2u\x1b[120;1;120u",
     0,
     {{{}, kLS}, {{{'x', 0x2D}}, 0}}},
    {"ReleaseOfAKeyCorrectsNothing", "\x1b[120;65:3u", 0, {}},
    // Ordinary keys as escape codes.
    {"Enter", "\x1b[13u", 0, {{{{13, 0x1C}}, 0}}},
    {"Tab", "\x1b[9u", 0, {{{{9, 0x0F}}, 0}}},
    {"ShiftTab", "\x1b[57441;2u\x1b[9;2u", 0, {{{}, kLS}, {{Ext(0x0F)}, kLS}}},
    {"Backspace", "\x1b[127u", 0, {{{{8, 0x0E}}, 0}}},
    {"Esc", "\x1b[27u", 0, {{{{27, 0x01}}, 0}}},
    {"CtrlC",
     "\x1b[57442;5u\x1b[99;5u\x1b[99;5:3u\x1b[57442;5:3u",
     0,
     {{{}, kCtrl}, {{{3, 0x2E}}, kCtrl}, {{}, 0}}},
    {"CtrlBracketAndCtrl2", "\x1b[91;5u\x1b[50;5u", kCtrl, {{{{0x1B, 0x1A}, Ext(0x03)}, kCtrl}}},
    {"LetterWithCapsLockText", "\x1b[97;65;65u", kCaps, {{{{'A', 0x1E}}, kCaps}}},
    {"LetterWithCapsLockNoText", "\x1b[97;65u", kCaps, {{{{'A', 0x1E}}, kCaps}}},
    {"ShiftAndCapsLockNoText", "\x1b[97;66u", kCaps | kLS, {{{{'a', 0x1E}}, kCaps | kLS}}},
    {"ShiftedDigitNoText", "\x1b[49;2u", kLS, {{{{'!', 0x02}}, kLS}}},
    {"TextOutsideAscii", "\x1b[233;1;233u", 0, {{{{0x82, 0}}, 0}}},
    {"AltLetter", "\x1b[120;3u", kAlt, {{{Ext(0x2D)}, kAlt}}},
    {"KeyReleasesGiveNothing", "\x1b[97;1:3u\x1b[13;1:3u\x1b[27;1:3u", 0, {}},
    {"PlainTextStillReads", "ab", 0, {{{{'a', 0x1E}, {'b', 0x30}}, 0}}},
    // Functional keys in their CSI forms: presses and repeats are keys, releases not.
    {"Arrows", "\x1b[A\x1b[1;1:3A\x1b[1;5B", kCtrl, {{{Ext(0x48), Ext(0x91)}, kCtrl}}},
    {"TildeKeys", "\x1b[5~\x1b[5;1:3~\x1b[3;1:2~", 0, {{{Ext(0x49), Ext(0x53)}, 0}}},
    {"FunctionKeys",
     "\x1b[P\x1b[13~\x1b[13;1:3~\x1b[24~",
     0,
     {{{Ext(0x3B), Ext(0x3D), Ext(0x86)}, 0}}},
    {"ArrowCorrectsCapsLock", "\x1b[1;65C", 0, {{{Ext(0x4D)}, kCaps}}},
    {"InsertTogglesItsBit", "\x1b[2~\x1b[2;1:3~", 0, {{{Ext(0x52)}, kIns}}},
    // The keypad's own codes, with and without Num Lock.
    {"KeypadDigitWithNumLock",
     "\x1b[57399;129u\x1b[57407;129u",
     kNum,
     {{{{'0', 0x52}, {'8', 0x48}}, kNum}}},
    {"KeypadWithoutNumLockMoves", "\x1b[57407u\x1b[57409u", 0, {{{Ext(0x48), Ext(0x53)}, 0}}},
    {"KeypadEnterAndBegin", "\x1b[57414u\x1b[57427~", 0, {{{{13, 0x1C}, Ext(0x4C)}, 0}}},
    // Keys the PC lacks end no wait.
    {"MediaAndF13AndPrintScreenAndPauseAlone",
     "\x1b[57428u\x1b[57376u\x1b[57361u\x1b[57362u\x1b[57362;1:3u",
     0,
     {}},
    // Ctrl with Pause is the PC's Ctrl-Break: the keyboard's Ctrl-Break entry.
    {"CtrlPauseIsTheCtrlBreakEntry",
     "\x1b[57442;5u\x1b[57362;5u\x1b[57362;5:3u",
     0,
     {{{}, kCtrl}, {{{0, 0}}, kCtrl}}},
    // Replies are never keys.
    {"RepliesToTheQuery", "\x1b[?0u\x1b[?62;c\x1b[?1;2c", 0, {}},
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// The steps in which waits would take what the bytes gave.
std::vector<Step> Waits(KeyboardInput& input, PcKeyboard& kb) {
  std::vector<Step> steps;
  while (input.Deliver(kb)) {
    Step s{{}, kb.ShiftState()};
    while (kb.Waiting()) s.keys.push_back(kb.Pop());
    steps.push_back(s);
  }
  return steps;
}

// A terminal that answered the query as kitty does, with the reports pushed.
void StartReporting(KeyboardInput& input) {
  PcKeyboard unused;
  input.Start(nullptr, unused);
  input.Feed("\x1b[?0u\x1b[?62;c");
  ASSERT_TRUE(input.KittyProtocol());
  ASSERT_EQ(input.PushDue(false), esc::kKittyPush);
}

class KittyKeyboardTest : public ::testing::TestWithParam<Case> {};

TEST_P(KittyKeyboardTest, GivesTheKeysAndShiftStates) {
  const Case& c = GetParam();
  for (const bool byte_by_byte : {false, true}) {
    SCOPED_TRACE(byte_by_byte ? "one byte per read" : "one read");
    KeyboardInput input;
    StartReporting(input);
    PcKeyboard kb;
    kb.SetShiftState(c.start_state);
    if (byte_by_byte) {
      for (char b : c.bytes) input.Feed(std::string(1, b));
    } else {
      input.Feed(c.bytes);
    }
    EXPECT_EQ(Waits(input, kb), c.steps);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, KittyKeyboardTest, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

TEST(KittyKeyboardTest, WithoutTheReportsAnOrdinaryKeyLeavesTheStateAlone) {
  // Before the push and after the pop the terminal reports no locks: a key then says
  // nothing about them. Its releases still give no key.
  KeyboardInput input;
  StartReporting(input);
  input.Popped();
  PcKeyboard kb;
  kb.SetShiftState(kCaps | kLS);
  input.Feed("\x1b[99;6u\x1b[99;6:3u\x1b[1;1:3A");
  EXPECT_EQ(Waits(input, kb), (std::vector<Step>{{{{3, 0x2E}}, kCaps | kLS}}));
}

TEST(KittyKeyboardTest, KeysPressedWhileTheReportsAreOnAreHeldUntilTheirRelease) {
  KeyboardInput input;
  StartReporting(input);
  EXPECT_FALSE(input.KeysHeld());
  input.Feed("\x1b[57442;5u");  // Ctrl down: a chord may follow
  EXPECT_TRUE(input.ChordOpen());
  input.Feed("\x1b[100;5u\x1b[1;5A");  // Ctrl+D, Ctrl+Up
  input.Feed("\x1b[57442;1:3u");       // Ctrl up first
  EXPECT_FALSE(input.ChordOpen());
  EXPECT_TRUE(input.KeysHeld());
  input.Feed("\x1b[100;1:3u");
  EXPECT_TRUE(input.KeysHeld());
  input.Feed("\x1b[1;1:3A");
  EXPECT_FALSE(input.KeysHeld());
  // A plain key alone opens no chord; once the reports are off nothing is held.
  input.Feed("\x1b[97u");
  EXPECT_FALSE(input.ChordOpen());
  EXPECT_TRUE(input.KeysHeld());
  input.Popped();
  EXPECT_FALSE(input.KeysHeld());
}

struct DetectionCase {
  const char* terminal;
  std::string reply;
  bool spoken;
  std::vector<KeyCode> keys;  // typed while the answer came
};

TEST(KittyDetectionTest, TheFlagsReplyMeansTheProtocolIsSpoken) {
  const DetectionCase cases[] = {
      {"kitty", "\x1b[?0u\x1b[?62;c", true, {}},
      {"kitty with flags already set", "\x1b[?5u\x1b[?62;c", true, {}},
      {"xterm", "\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", false, {}},
      {"tmux and libvterm", "\x1b[?1;2c", false, {}},
      {"Linux console", "\x1b[?6c", false, {}},
      {"no answer yet", "", false, {}},
      {"half an answer", "\x1b[?0u\x1b[?6", true, {}},
      {"keys typed around it", "x\x1b[?0u\x1b[?62;c\r", true, {{'x', 0x2D}, {13, 0x1C}}},
  };
  for (const DetectionCase& c : cases) {
    SCOPED_TRACE(c.terminal);
    KeyboardInput input;
    PcKeyboard kb;
    EXPECT_EQ(input.Start(nullptr, kb), "\x1b[?u");
    input.Feed(c.reply);
    EXPECT_EQ(input.KittyProtocol(), c.spoken);
    // Only a terminal that answered for the protocol ever gets its push.
    EXPECT_EQ(input.PushDue(false), c.spoken ? esc::kKittyPush : "");
    input.Deliver(kb);
    std::vector<KeyCode> keys;
    while (kb.Waiting()) keys.push_back(kb.Pop());
    EXPECT_EQ(keys, c.keys);
  }
}

TEST(KittyDetectionTest, ThePushIsDueOncePerWaitAndNeverWhileCtrlCInterrupts) {
  KeyboardInput input;
  PcKeyboard kb;
  input.Start(nullptr, kb);
  input.Feed("\x1b[?0u\x1b[?62;c");
  EXPECT_EQ(input.PopDue(), "");
  EXPECT_EQ(input.PushDue(/*signal_keys=*/true), "");
  EXPECT_EQ(input.PushDue(false), "\x1b[>27u");
  EXPECT_EQ(input.PushDue(false), "");  // already on
  EXPECT_EQ(input.PopDue(), "\x1b[<u");
  EXPECT_EQ(input.PopDue(), "\x1b[<u");  // until it has gone out
  input.Popped();
  EXPECT_EQ(input.PopDue(), "");
  EXPECT_EQ(input.PushDue(false), "\x1b[>27u");
}

}  // namespace
}  // namespace orato::platform
