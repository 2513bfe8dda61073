// Terminal input bytes to PC keys. Stateful across reads, so that a sequence split
// over two reads still gives one key; without I/O, so that it can be fed from tables.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "orato/platform/pc_keyboard.h"
#include "orato/platform/terminal/csi_sequence.h"

namespace orato::platform {

// How long an Esc at the end of the input waits for the rest of a sequence before it
// counts as the Esc key.
inline constexpr int kEscapeTimeoutMs = 40;

// Reads the escape sequences that the decoder alone would take for unknown keys or read
// wrongly: replies to the host's queries, and key events of a protocol the host has
// switched on. A sequence it takes gives the keys it appends, and nothing else.
class CsiInterpreter {
 public:
  virtual ~CsiInterpreter() = default;
  // True when taken.
  virtual bool TakeCsi(const CsiSequence& sequence, std::vector<KeyCode>& keys) = 0;
};

class KeyDecoder {
 public:
  // Consulted first for every complete CSI sequence; none by default.
  void SetInterpreter(CsiInterpreter* interpreter) { interpreter_ = interpreter; }

  // Decodes what it can and keeps an unfinished sequence for the next call.
  void Feed(std::string_view bytes, std::vector<KeyCode>& keys);

  // True while an unfinished sequence waits: the caller waits kEscapeTimeoutMs for
  // more input, then calls Flush.
  bool Pending() const { return state_ != State::kGround; }

  // Nothing more came: what is held becomes a key (a lone Esc is Esc).
  void Flush(std::vector<KeyCode>& keys);

 private:
  enum class State : std::uint8_t {
    kGround,
    kEscape,     // after Esc
    kCsi,        // after Esc [
    kSs3,        // after Esc O
    kLinuxFKey,  // after Esc [ [ (the Linux console's F1-F5)
    kUtf8,       // inside a multi-byte character
  };

  void Byte(std::uint8_t b, std::vector<KeyCode>& keys);
  void Ground(std::uint8_t b, std::vector<KeyCode>& keys);
  void Escape(std::uint8_t b, std::vector<KeyCode>& keys);
  void DispatchCsi(std::uint8_t final_byte, std::vector<KeyCode>& keys);
  void DispatchSs3(std::uint8_t final_byte, std::vector<KeyCode>& keys);
  void Utf8(std::uint8_t b, std::vector<KeyCode>& keys);
  void Start(State s);

  CsiInterpreter* interpreter_ = nullptr;
  State state_ = State::kGround;
  CsiCollector csi_;  // of CSI and SS3 sequences; one too long to be a key is unknown
  char32_t code_point_ = 0;
  int utf8_needed_ = 0;
  int utf8_length_ = 0;
};

}  // namespace orato::platform
