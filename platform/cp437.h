// Code page 437 as the PC shows it on screen: every byte a glyph, control bytes
// included, and the way back from a typed Unicode character to its byte.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace orato::platform {

// The Unicode character a PC shows for the byte (0x00 shows as a blank).
char32_t Cp437CodePoint(std::uint8_t byte);

// The same character encoded in UTF-8.
std::string_view Cp437Utf8(std::uint8_t byte);

// A plain ASCII look-alike of the glyph, for a terminal whose locale is not UTF-8:
// the byte itself for 0x20-0x7E, a letter without its accent, + - | = for box lines.
char Cp437Ascii(std::uint8_t byte);

// The byte whose glyph is this character, for every character of the table but the
// blank that 0x00 shows (a space is 0x20).
std::optional<std::uint8_t> Cp437FromCodePoint(char32_t cp);

}  // namespace orato::platform
