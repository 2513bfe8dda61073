// The colour state that ANSI SGR sequences in the input set, as a PC text attribute.
#pragma once

#include <cstdint>
#include <span>

namespace orato::fmt {

class SgrState {
 public:
  // Applies the numeric parameters of one SGR sequence (ESC [ ... m); an empty list is a
  // reset. Parameters other than colours, bold, blink and their resets are ignored.
  void Apply(std::span<const int> params) noexcept;
  void Reset() noexcept { *this = SgrState(); }

  // Foreground in bits 0-3 (bold sets the intensity bit), background 4-6, blink bit 7.
  std::uint8_t Attr() const noexcept;

 private:
  int fg_ = 7;  // PC colour 0-15, the terminal's default being LightGray
  int bg_ = 0;  // PC colour 0-7
  bool bold_ = false;
  bool blink_ = false;
};

}  // namespace orato::fmt
