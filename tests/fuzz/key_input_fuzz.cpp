// Feeds the same bytes to a key decoder with the kitty keyboard behind it three ways:
// whole, one byte at a time, and in pieces the input chooses, then flushes; and checks:
// - every way gives the same keys and the same shift-state changes: a sequence split
//   over reads is still one key;
// - the Ctrl-Break entry {0, 0} comes only from a kitty report of the Pause key (Ctrl with
//   Pause is the PC's Break), at most one for each;
// - no key is invented: at most one key for each byte;
// - no byte is lost: bytes below 0x80 in an input without Esc are one key each, the
//   key KeyOfByte gives;
// - nothing is held after the flush.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "orato/platform/terminal/key_decoder.h"
#include "orato/platform/terminal/kitty_keyboard.h"
#include "orato/platform/terminal/pc_keys.h"
#include "tests/fuzz/split_input.h"

namespace orato::fuzz {
namespace {

using platform::KeyCode;

struct Decoded {
  std::vector<KeyCode> keys;
  std::vector<platform::PlacedShiftChange> changes;
};

Decoded Decode(const std::vector<std::string_view>& reads, bool reporting) {
  platform::KittyKeyboard kitty;
  kitty.SetReporting(reporting);
  platform::KeyDecoder decoder;
  decoder.SetInterpreter(&kitty);
  Decoded out;
  // One list for all reads, so that the changes are placed among all the keys.
  for (std::string_view read : reads) decoder.Feed(read, out.keys);
  decoder.Flush(out.keys);
  out.changes = kitty.TakeShiftChanges();
  if (decoder.Pending()) Fail("key input", "a sequence is held after the flush");
  return out;
}

bool operator==(const Decoded& a, const Decoded& b) {
  return a.keys == b.keys && a.changes == b.changes;
}

}  // namespace
}  // namespace orato::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orato::fuzz;
  const SplitInput in = Split(data, size);
  const bool reporting = (in.options & 0x80) != 0;

  const Decoded whole = Decode({in.bytes}, reporting);
  if (!(Decode(in.single_bytes, reporting) == whole) || !(Decode(in.pieces, reporting) == whole)) {
    Fail("key input", "the keys or shift changes depend on how the input was cut into reads");
  }
  std::size_t breaks = 0;
  for (KeyCode k : whole.keys) breaks += k.ch == 0 && k.scan == 0 ? 1 : 0;
  // A kitty report of the Pause key: CSI, the key number (leading zeros allowed), then
  // anything up to the final byte.
  std::size_t pause_reports = 0;
  for (std::size_t at = in.bytes.find("\x1b["); at != std::string_view::npos;
       at = in.bytes.find("\x1b[", at + 1)) {
    std::size_t digit = at + 2;
    while (digit < in.bytes.size() && in.bytes[digit] == '0') ++digit;
    const std::string_view rest = in.bytes.substr(digit);
    if (rest.starts_with("57362") && (rest.size() == 5 || rest[5] < '0' || rest[5] > '9')) {
      ++pause_reports;
    }
  }
  if (breaks > pause_reports) Fail("key input", "bytes other than Ctrl+Pause gave Ctrl-Break");
  if (whole.keys.size() > in.bytes.size()) Fail("key input", "more keys than bytes");
  bool plain = true;
  for (char c : in.bytes) plain = plain && c != '\x1b' && static_cast<unsigned char>(c) < 0x80;
  if (plain) {
    if (whole.keys.size() != in.bytes.size()) Fail("key input", "a plain byte was lost");
    for (std::size_t i = 0; i < in.bytes.size(); ++i) {
      if (!(whole.keys[i] == orato::platform::KeyOfByte(static_cast<std::uint8_t>(in.bytes[i])))) {
        Fail("key input", "a plain byte became another key");
      }
    }
  }
  return 0;
}
