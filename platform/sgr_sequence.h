// SGR (select graphic rendition) sequences, ESC [ codes joined by ';' then 'm', written
// into a caller's buffer without allocating: the one writer behind the stream
// formatters' colours and the terminal renderer's pen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "orato/platform/pc_attribute.h"

namespace orato::platform {

inline constexpr int kSgrResetCode = 0;
inline constexpr int kSgrBold = 1;
inline constexpr int kSgrUnderline = 4;
inline constexpr int kSgrBlink = 5;
inline constexpr int kSgrReverse = 7;
inline constexpr int kSgrNormalIntensity = 22;
inline constexpr int kSgrNoUnderline = 24;
inline constexpr int kSgrSteady = 25;
inline constexpr int kSgrNoReverse = 27;
// Followed by 2;r;g;b.
inline constexpr int kSgrForegroundRgb = 38;
inline constexpr int kSgrBackgroundRgb = 48;
inline constexpr int kSgrRgbSelector = 2;

// A PC colour 0-15 as a foreground: 30-37, the bright ones 90-97.
constexpr int SgrForeground(int pc) noexcept {
  return (IsBright(pc) ? 90 : 30) + AnsiColourIndex(BaseColour(pc));
}
// A PC background colour 0-7: 40-47.
constexpr int SgrBackground(int pc) noexcept {
  return 40 + AnsiColourIndex(BaseColour(pc));
}

// Reset to the terminal's defaults: ESC [ 0 m.
inline constexpr char kSgrReset[] = "\x1b[0m";
inline constexpr std::size_t kSgrResetBytes = sizeof kSgrReset - 1;

// Writes one sequence at `out`: Add each code (0-999), then Finish.
class SgrWriter {
 public:
  explicit SgrWriter(char* out) noexcept : start_(out), p_(out) {}

  void Add(int code) noexcept {
    if (p_ == start_) {
      *p_++ = '\x1b';
      *p_++ = '[';
    } else {
      *p_++ = ';';
    }
    if (code >= 100) *p_++ = static_cast<char>('0' + code / 100);
    if (code >= 10) *p_++ = static_cast<char>('0' + code / 10 % 10);
    *p_++ = static_cast<char>('0' + code % 10);
  }
  // The 24-bit colour form: selector (38 or 48);2;r;g;b.
  void AddRgb(int selector, int r, int g, int b) noexcept {
    Add(selector);
    Add(kSgrRgbSelector);
    Add(r);
    Add(g);
    Add(b);
  }
  // Ends the sequence and gives its length; nothing at all when no code was added.
  std::size_t Finish() noexcept {
    if (p_ != start_) *p_++ = 'm';
    return static_cast<std::size_t>(p_ - start_);
  }

 private:
  char* start_;
  char* p_;
};

// Longest sequence WriteSgrFromReset writes: ESC [ 0 ; 9 7 ; 4 7 ; 5 m.
inline constexpr std::size_t kMaxSgrBytes = 12;

// Writes the sequence that switches a terminal from any state to `attr` at `out` and
// returns the number of bytes written. Foreground and background that equal kPlainAttr's
// are left at the terminal's defaults; bright foregrounds are SGR 90-97, blink SGR 5.
inline std::size_t WriteSgrFromReset(std::uint8_t attr, char* out) noexcept {
  SgrWriter sgr(out);
  sgr.Add(kSgrResetCode);  // from a known state, whatever was set before
  if (Foreground(attr) != Foreground(kPlainAttr)) sgr.Add(SgrForeground(Foreground(attr)));
  if (Background(attr) != Background(kPlainAttr)) sgr.Add(SgrBackground(Background(attr)));
  if (Blinks(attr)) sgr.Add(kSgrBlink);
  return sgr.Finish();
}

}  // namespace orato::platform
