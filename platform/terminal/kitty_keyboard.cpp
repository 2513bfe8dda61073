#include "orato/platform/terminal/kitty_keyboard.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "orato/platform/cp437.h"
#include "orato/platform/terminal/pc_keys.h"

namespace orato::platform {
namespace {

constexpr int kPress = 1;
constexpr int kRelease = 3;

// Its numbers for keys that have no Unicode character.
constexpr int kCapsLockKey = 57358;
constexpr int kScrollLockKey = 57359;
constexpr int kNumLockKey = 57360;
constexpr int kPauseKey = 57362;
constexpr int kKeypad0 = 57399;
constexpr int kKeypadBegin = 57427;
constexpr int kLeftShift = 57441;
constexpr int kLeftCtrl = 57442;
constexpr int kLeftAlt = 57443;
constexpr int kRightShift = 57447;
constexpr int kRightCtrl = 57448;
constexpr int kRightAlt = 57449;
constexpr int kAltGr = 57453;  // ISO level 3 shift: the PC's right Alt
// Super, hyper, meta and level 5 shift, which the PC lacks.
constexpr int kOtherModifiers[] = {57444, 57445, 57446, 57450, 57451, 57452, 57454};
constexpr int kPrivateUseFirst = 0xE000;
constexpr int kPrivateUseLast = 0xF8FF;

// The finals of the functional keys' CSI forms.
bool IsFunctionalFinal(std::uint8_t b) {
  return b == '~' || (b >= 'A' && b <= 'F') || b == 'H' || (b >= 'P' && b <= 'S');
}

// The shifted character of the US layout, which the PC's scan codes follow.
char ShiftedAscii(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  static constexpr std::string_view kPlain = "`1234567890-=[]\\;',./";
  static constexpr std::string_view kShifted = "~!@#$%^&*()_+{}|:\"<>?";
  const std::size_t i = kPlain.find(c);
  return i == std::string_view::npos ? c : kShifted[i];
}

// What a key of the US layout types, when the terminal did not send the text.
char32_t TypedBy(int code, int modifiers) {
  if (code >= 0x80) return static_cast<char32_t>(code);
  const char c = static_cast<char>(code);
  const bool shift = (modifiers & mod::kShift) != 0;
  if (c >= 'a' && c <= 'z') {
    const bool caps = (modifiers & mod::kCapsLock) != 0;
    return static_cast<char32_t>(shift != caps ? ShiftedAscii(c) : c);
  }
  return static_cast<char32_t>(shift ? ShiftedAscii(c) : c);
}

// Ctrl with a key of the main block, where the PC has a code for it.
std::optional<KeyCode> CtrlKey(int code) {
  const std::uint8_t scan = ScanCodeOf(static_cast<std::uint8_t>(code));
  if (code >= 'a' && code <= 'z') return KeyCode{static_cast<std::uint8_t>(code - 0x60), scan};
  switch (code) {
    case '[':
      return KeyCode{0x1B, scan};
    case '\\':
      return KeyCode{0x1C, scan};
    case ']':
      return KeyCode{0x1D, scan};
    case '6':
      return KeyCode{0x1E, scan};
    case '-':
      return KeyCode{0x1F, scan};
    case '2':
      return KeyCode{0, 0x03};
    case ' ':
      return KeyCode{' ', scan};
    default:
      return std::nullopt;
  }
}

KeyCode CharacterKey(char32_t c) {
  if (c < 0x80) return KeyOfByte(static_cast<std::uint8_t>(c));
  const std::optional<std::uint8_t> byte = Cp437FromCodePoint(c);
  return byte ? KeyCode{*byte, 0} : KeyCode{'?', 0};
}

std::optional<KeyCode> TextKey(int code, int modifiers, char32_t text) {
  const bool ascii = code > 0 && code < 0x80;
  if (ascii && (modifiers & mod::kAlt) != 0) {
    if (std::optional<KeyCode> k = AltKeyOfByte(static_cast<std::uint8_t>(code))) return k;
  }
  if (ascii && (modifiers & mod::kCtrl) != 0) {
    if (std::optional<KeyCode> k = CtrlKey(code)) return k;
  }
  if (text >= 0x20 && text != 0x7F) return CharacterKey(text);
  if (code < 0x20) return std::nullopt;
  return CharacterKey(TypedBy(code, modifiers));
}

std::optional<KeyCode> KeypadKey(int code, int modifiers) {
  using K = NamedKey;
  const int i = code - kKeypad0;
  const int mods = modifiers & (mod::kAlt | mod::kCtrl);
  const bool digits = ((modifiers & mod::kNumLock) != 0) != ((modifiers & mod::kShift) != 0);
  static constexpr K kMoves[] = {K::kInsert, K::kEnd,   K::kDown, K::kPageDown, K::kLeft,
                                 K::kCentre, K::kRight, K::kHome, K::kUp,       K::kPageUp};
  static constexpr std::uint8_t kDigitScans[] = {0x52, 0x4F, 0x50, 0x51, 0x4B,
                                                 0x4C, 0x4D, 0x47, 0x48, 0x49};
  if (i <= 9) {
    if (!digits) return ExtendedKey(kMoves[i], mods);
    return KeyCode{static_cast<std::uint8_t>('0' + i), kDigitScans[i]};
  }
  switch (i) {
    case 10:
      return digits ? KeyCode{'.', 0x53} : ExtendedKey(K::kDelete, mods);
    case 11:
      return KeyCode{'/', 0x35};
    case 12:
      return KeyCode{'*', 0x37};
    case 13:
      return KeyCode{'-', 0x4A};
    case 14:
      return KeyCode{'+', 0x4E};
    case 15:
      return KeyCode{static_cast<std::uint8_t>((modifiers & mod::kCtrl) != 0 ? 10 : 13), 0x1C};
    case 16:
      return KeyCode{'=', 0x0D};
    case 17:
      return KeyCode{',', 0x33};
    default:
      break;
  }
  static constexpr K kNamed[] = {K::kLeft,   K::kRight,    K::kUp,    K::kDown,
                                 K::kPageUp, K::kPageDown, K::kHome,  K::kEnd,
                                 K::kInsert, K::kDelete,   K::kCentre};
  return ExtendedKey(kNamed[i - 18], mods);
}

// The PC key of a key event that is neither a modifier nor a lock key; none for keys
// the PC lacks (F13 and above, media keys, Print Screen, Pause alone, Menu).
std::optional<KeyCode> PcKeyOf(int code, int modifiers, char32_t text) {
  const bool alt = (modifiers & mod::kAlt) != 0;
  const bool ctrl = (modifiers & mod::kCtrl) != 0;
  switch (code) {
    case 27:
      return KeyCode{27, 0x01};
    case 13:
      return alt ? KeyCode{0, 0x1C} : KeyCode{static_cast<std::uint8_t>(ctrl ? 10 : 13), 0x1C};
    case 9:
      if ((modifiers & (mod::kShift | mod::kAlt | mod::kCtrl)) == 0) return KeyCode{9, 0x0F};
      return ExtendedKey(NamedKey::kBackTab, modifiers & (mod::kShift | mod::kAlt | mod::kCtrl));
    case 8:
    case 127:
      return alt ? KeyCode{0, 0x0E} : KeyCode{static_cast<std::uint8_t>(ctrl ? 0x7F : 8), 0x0E};
    default:
      break;
  }
  if (code >= kKeypad0 && code <= kKeypadBegin) return KeypadKey(code, modifiers);
  // Ctrl with Pause is the PC's Break key: the BIOS's Ctrl-Break entry.
  if (code == kPauseKey && ctrl) return KeyCode{0, 0};
  if (code >= kPrivateUseFirst && code <= kPrivateUseLast) return std::nullopt;
  return TextKey(code, modifiers, text);
}

}  // namespace

bool KittyKeyboard::TakeCsi(const CsiSequence& seq, std::vector<KeyCode>& keys) {
  if (!seq.intermediates.empty()) return false;
  const std::uint8_t final_byte = seq.final_byte;
  if (seq.private_marker == '?') {
    if (final_byte == 'u') flags_reply_ = true;
    return final_byte == 'u' || final_byte == 'c';  // replies, never keys
  }
  if (seq.private_marker != 0) return false;  // other private markers
  const Event e{seq.Param(0, 0, -1), seq.Modifiers(1), seq.Param(1, 1, kPress),
                static_cast<char32_t>(seq.Param(2, 0, 0))};
  if (final_byte == 'u' || (final_byte == '~' && e.code == kKeypadBegin)) {
    if (e.code < 0) return false;
    KeyEvent(e, keys);
    return true;
  }
  if (!IsFunctionalFinal(final_byte)) return false;
  // Told apart from the CSI u codes by the final byte above them.
  Track(final_byte << 21 | std::max(e.code, 1), e.type);
  if (e.type == kRelease) return true;
  if (reporting_) Correct(e.modifiers, keys);
  return false;  // the decoder knows these keys
}

void KittyKeyboard::SetReporting(bool on) {
  reporting_ = on;
  held_.clear();  // only what is pressed while the reports are on is ever released
}

void KittyKeyboard::Track(int key, int type) {
  const auto at = std::find(held_.begin(), held_.end(), key);
  if (type == kRelease) {
    if (at != held_.end()) held_.erase(at);
  } else if (at == held_.end()) {
    held_.push_back(key);
  }
}

void KittyKeyboard::KeyEvent(const Event& e, std::vector<KeyCode>& keys) {
  Track(e.code, e.type);
  if (ModifierKey(e, keys)) return;
  std::uint8_t lock = 0;
  if (e.code == kCapsLockKey) lock = shift::kCapsLock;
  if (e.code == kNumLockKey) lock = shift::kNumLock;
  if (e.code == kScrollLockKey) lock = shift::kScrollLock;
  if (lock != 0) {
    // Toggled at the press, as the BIOS does; the bits of this event may be stale.
    if (e.type == kPress) Change({.toggle = lock}, keys);
    return;
  }
  if (e.type == kRelease) return;
  const std::optional<KeyCode> k = PcKeyOf(e.code, e.modifiers, e.text);
  if (!k) return;
  if (reporting_) Correct(e.modifiers, keys);
  keys.push_back(*k);
}

bool KittyKeyboard::ModifierKey(const Event& e, const std::vector<KeyCode>& keys) {
  bool* held = nullptr;
  switch (e.code) {
    case kLeftShift:
      held = &left_shift_;
      break;
    case kRightShift:
      held = &right_shift_;
      break;
    case kLeftCtrl:
      held = &left_ctrl_;
      break;
    case kRightCtrl:
      held = &right_ctrl_;
      break;
    case kLeftAlt:
      held = &left_alt_;
      break;
    case kRightAlt:
    case kAltGr:
      held = &right_alt_;
      break;
    default:
      for (int other : kOtherModifiers) {
        if (e.code == other) return true;
      }
      return false;
  }
  *held = e.type != kRelease;
  Change({.mask = 0x0F, .bits = HeldBits()}, keys);
  return true;
}

void KittyKeyboard::Correct(int modifiers, const std::vector<KeyCode>& keys) {
  auto fix = [](bool down, bool& left, bool& right) {
    if (!down) {
      left = right = false;
    } else if (!left && !right) {
      left = true;  // the side is not told
    }
  };
  fix((modifiers & mod::kShift) != 0, left_shift_, right_shift_);
  fix((modifiers & mod::kCtrl) != 0, left_ctrl_, right_ctrl_);
  fix((modifiers & mod::kAlt) != 0, left_alt_, right_alt_);
  std::uint8_t locks = 0;
  if ((modifiers & mod::kCapsLock) != 0) locks |= shift::kCapsLock;
  if ((modifiers & mod::kNumLock) != 0) locks |= shift::kNumLock;
  // Scroll Lock has no bit: it keeps what its key made it.
  Change({.mask = 0x0F | shift::kCapsLock | shift::kNumLock,
          .bits = static_cast<std::uint8_t>(HeldBits() | locks)},
         keys, /*with_key=*/true);
}

void KittyKeyboard::Change(ShiftChange c, const std::vector<KeyCode>& keys, bool with_key) {
  changes_.push_back({keys.size(), c, with_key});
}

std::uint8_t KittyKeyboard::HeldBits() const {
  std::uint8_t bits = 0;
  if (left_shift_) bits |= shift::kLeftShift;
  if (right_shift_) bits |= shift::kRightShift;
  if (left_ctrl_ || right_ctrl_) bits |= shift::kCtrl;
  if (left_alt_ || right_alt_) bits |= shift::kAlt;
  return bits;
}

std::vector<PlacedShiftChange> KittyKeyboard::TakeShiftChanges() {
  std::vector<PlacedShiftChange> out;
  out.swap(changes_);
  return out;
}

}  // namespace orato::platform
