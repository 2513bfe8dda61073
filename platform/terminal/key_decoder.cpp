#include "orato/platform/terminal/key_decoder.h"

#include <optional>

#include "orato/platform/cp437.h"
#include "orato/platform/terminal/pc_keys.h"

namespace orato::platform {
namespace {

constexpr KeyCode kEsc{27, 0x01};
// An escape sequence that names no key the PC has still counts as one key press.
constexpr KeyCode kUnknownSequence = kEsc;
// A typed character the code page lacks.
constexpr KeyCode kUnmappable{'?', 0};

std::optional<NamedKey> CursorKey(std::uint8_t final_byte) {
  switch (final_byte) {
    case 'A':
      return NamedKey::kUp;
    case 'B':
      return NamedKey::kDown;
    case 'C':
      return NamedKey::kRight;
    case 'D':
      return NamedKey::kLeft;
    case 'H':
      return NamedKey::kHome;
    case 'F':
      return NamedKey::kEnd;
    case 'E':
    case 'G':
      return NamedKey::kCentre;
    case 'P':
      return NamedKey::kF1;
    case 'Q':
      return NamedKey::kF2;
    case 'R':
      return NamedKey::kF3;
    case 'S':
      return NamedKey::kF4;
    default:
      return std::nullopt;
  }
}

// rxvt's lower-case arrows: with Shift after CSI, with Ctrl after SS3.
std::optional<NamedKey> RxvtArrow(std::uint8_t final_byte) {
  if (final_byte < 'a' || final_byte > 'd') return std::nullopt;
  return CursorKey(static_cast<std::uint8_t>(final_byte - 'a' + 'A'));
}

struct TildeKey {
  NamedKey key;
  int modifiers;
};

// CSI n ~ of xterm, VT220, rxvt and the Linux console (25-34: its Shift-F1 to F8).
std::optional<TildeKey> TildeCode(int n) {
  using K = NamedKey;
  switch (n) {
    case 1:
    case 7:
      return TildeKey{K::kHome, 0};
    case 2:
      return TildeKey{K::kInsert, 0};
    case 3:
      return TildeKey{K::kDelete, 0};
    case 4:
    case 8:
      return TildeKey{K::kEnd, 0};
    case 5:
      return TildeKey{K::kPageUp, 0};
    case 6:
      return TildeKey{K::kPageDown, 0};
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return TildeKey{static_cast<K>(static_cast<int>(K::kF1) + n - 11), 0};
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return TildeKey{static_cast<K>(static_cast<int>(K::kF6) + n - 17), 0};
    case 23:
      return TildeKey{K::kF11, 0};
    case 24:
      return TildeKey{K::kF12, 0};
    case 25:
    case 26:
      return TildeKey{static_cast<K>(static_cast<int>(K::kF1) + n - 25), mod::kShift};
    case 28:
    case 29:
      return TildeKey{static_cast<K>(static_cast<int>(K::kF3) + n - 28), mod::kShift};
    case 31:
    case 32:
    case 33:
    case 34:
      return TildeKey{static_cast<K>(static_cast<int>(K::kF5) + n - 31), mod::kShift};
    default:
      return std::nullopt;
  }
}

// The keypad in application mode (SS3 M, SS3 X, SS3 j to y).
std::optional<KeyCode> ApplicationKeypad(std::uint8_t final_byte) {
  static constexpr char kChars[] = "*+,-./0123456789";
  static constexpr std::uint8_t kScans[] = {0x37, 0x4E, 0x33, 0x4A, 0x53, 0x35, 0x52, 0x4F,
                                            0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
  if (final_byte == 'M') return KeyCode{13, 0x1C};
  if (final_byte == 'X') return KeyCode{'=', 0x0D};
  if (final_byte < 'j' || final_byte > 'y') return std::nullopt;
  const int i = final_byte - 'j';
  return KeyCode{static_cast<std::uint8_t>(kChars[i]), kScans[i]};
}

// The modifier bits of an xterm-style field: its value less one.
int XtermModifiers(const CsiSequence& s, int field) {
  return s.Modifiers(field) & mod::kXtermBits;
}

}  // namespace

void KeyDecoder::Feed(std::string_view bytes, std::vector<KeyCode>& keys) {
  for (char c : bytes) Byte(static_cast<std::uint8_t>(c), keys);
}

void KeyDecoder::Flush(std::vector<KeyCode>& keys) {
  const bool bare = csi_.empty();
  switch (state_) {
    case State::kGround:
      return;
    case State::kEscape:
      keys.push_back(kEsc);
      break;
    case State::kCsi:  // Esc [ alone is Alt-[
      keys.push_back(bare ? *AltKeyOfByte('[') : kUnknownSequence);
      break;
    case State::kSs3:  // Esc O alone is Alt-O
      keys.push_back(bare ? *AltKeyOfByte('O') : kUnknownSequence);
      break;
    case State::kLinuxFKey:
      keys.push_back(kUnknownSequence);
      break;
    case State::kUtf8:
      keys.push_back(kUnmappable);
      break;
  }
  state_ = State::kGround;
}

void KeyDecoder::Start(State s) {
  state_ = s;
  csi_.Start();
}

void KeyDecoder::Byte(std::uint8_t b, std::vector<KeyCode>& keys) {
  switch (state_) {
    case State::kGround:
      Ground(b, keys);
      return;
    case State::kEscape:
      Escape(b, keys);
      return;
    case State::kCsi:
    case State::kSs3: {
      if (csi_.Collect(b)) return;
      const State s = state_;
      state_ = State::kGround;
      if (!IsCsiFinal(b)) {
        // Broken off by a byte that cannot be in a sequence: one key for what came
        // before, and the byte counts on its own.
        keys.push_back(kUnknownSequence);
        Byte(b, keys);
      } else if (s == State::kCsi) {
        DispatchCsi(b, keys);
      } else {
        DispatchSs3(b, keys);
      }
      return;
    }
    case State::kLinuxFKey:
      state_ = State::kGround;
      if (b >= 'A' && b <= 'E') {
        keys.push_back(
            ExtendedKey(static_cast<NamedKey>(static_cast<int>(NamedKey::kF1) + b - 'A'), 0));
      } else {
        keys.push_back(kUnknownSequence);
        if (!IsCsiFinal(b)) Byte(b, keys);
      }
      return;
    case State::kUtf8:
      Utf8(b, keys);
      return;
  }
}

void KeyDecoder::Ground(std::uint8_t b, std::vector<KeyCode>& keys) {
  if (b == 0x1B) {
    Start(State::kEscape);
  } else if (b < 0x80) {
    keys.push_back(KeyOfByte(b));
  } else if (b >= 0xC2 && b <= 0xF4) {
    utf8_length_ = b < 0xE0 ? 2 : (b < 0xF0 ? 3 : 4);
    utf8_needed_ = utf8_length_ - 1;
    code_point_ = b & (0x7F >> utf8_length_);
    state_ = State::kUtf8;
  } else {
    keys.push_back(kUnmappable);  // a stray continuation byte or an invalid lead
  }
}

void KeyDecoder::Escape(std::uint8_t b, std::vector<KeyCode>& keys) {
  if (b == '[') {
    Start(State::kCsi);
    return;
  }
  if (b == 'O') {
    Start(State::kSs3);
    return;
  }
  if (b == 0x1B) {  // Esc twice: the first is a key, the second may start a sequence
    keys.push_back(kEsc);
    return;
  }
  state_ = State::kGround;
  if (std::optional<KeyCode> alt = AltKeyOfByte(b)) {
    keys.push_back(*alt);
  } else {
    keys.push_back(kEsc);
    Byte(b, keys);
  }
}

void KeyDecoder::DispatchCsi(std::uint8_t final_byte, std::vector<KeyCode>& keys) {
  const CsiSequence seq = csi_.Finished(final_byte);
  if (interpreter_ != nullptr && !csi_.overflow() && interpreter_->TakeCsi(seq, keys)) return;
  // Private markers begin replies to queries, which are not keys.
  const bool plain = !csi_.overflow() && seq.intermediates.empty() && seq.private_marker == 0;
  if (!plain) {
    keys.push_back(kUnknownSequence);
    return;
  }
  if (std::optional<NamedKey> k = CursorKey(final_byte)) {
    keys.push_back(ExtendedKey(*k, XtermModifiers(seq, 1)));
    return;
  }
  if (std::optional<NamedKey> k = RxvtArrow(final_byte)) {
    keys.push_back(ExtendedKey(*k, mod::kShift));
    return;
  }
  switch (final_byte) {
    case 'Z':
      keys.push_back(ExtendedKey(NamedKey::kBackTab, XtermModifiers(seq, 1) | mod::kShift));
      return;
    case '[':
      if (seq.params.empty()) {
        Start(State::kLinuxFKey);
        return;
      }
      break;
    case '~':
    case '^':  // rxvt: with Ctrl
    case '$':  // rxvt: with Shift
    case '@':  // rxvt: with Ctrl and Shift
      if (std::optional<TildeKey> t = TildeCode(seq.Param(0, 0, -1))) {
        int mods = t->modifiers | XtermModifiers(seq, 1);
        if (final_byte == '^' || final_byte == '@') mods |= mod::kCtrl;
        if (final_byte == '$' || final_byte == '@') mods |= mod::kShift;
        keys.push_back(ExtendedKey(t->key, mods));
        return;
      }
      break;
    default:
      break;
  }
  keys.push_back(kUnknownSequence);
}

void KeyDecoder::DispatchSs3(std::uint8_t final_byte, std::vector<KeyCode>& keys) {
  const CsiSequence seq = csi_.Finished(final_byte);
  if (csi_.overflow() || !seq.intermediates.empty()) {
    keys.push_back(kUnknownSequence);
    return;
  }
  // Some terminals put the modifier parameter between O and the final byte.
  const int mods = XtermModifiers(seq, seq.FieldCount() - 1);
  if (std::optional<NamedKey> k = CursorKey(final_byte)) {
    keys.push_back(ExtendedKey(*k, mods));
  } else if (std::optional<NamedKey> a = RxvtArrow(final_byte)) {
    keys.push_back(ExtendedKey(*a, mod::kCtrl));
  } else if (std::optional<KeyCode> pad = ApplicationKeypad(final_byte)) {
    keys.push_back(*pad);
  } else {
    keys.push_back(kUnknownSequence);
  }
}

void KeyDecoder::Utf8(std::uint8_t b, std::vector<KeyCode>& keys) {
  if ((b & 0xC0) != 0x80) {  // cut short: the character is lost, the byte is not
    state_ = State::kGround;
    keys.push_back(kUnmappable);
    Byte(b, keys);
    return;
  }
  code_point_ = (code_point_ << 6) | (b & 0x3F);
  if (--utf8_needed_ > 0) return;
  state_ = State::kGround;
  static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid = code_point_ >= kLeast[utf8_length_] && code_point_ <= 0x10FFFF &&
                     (code_point_ < 0xD800 || code_point_ > 0xDFFF);
  const std::optional<std::uint8_t> byte = valid ? Cp437FromCodePoint(code_point_) : std::nullopt;
  // Scan code 0, as for a character entered with Alt and the keypad.
  keys.push_back(byte ? KeyCode{*byte, 0} : kUnmappable);
}

}  // namespace orato::platform
