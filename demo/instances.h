// The demonstration's three formatters and the colours of its script.
#pragma once

#include <cstdint>

#include "orato/formatter/say_ob.h"

namespace orato {

// White: the library's name, the type name and the tool names.
inline constexpr std::uint8_t NameAttr = 0x0f;
// Yellow: operation texts and closing brackets of call templates, bare operation names.
inline constexpr std::uint8_t CallAttr = 0x0e;
// LightCyan: argument placeholders and the instance name Simon.
inline constexpr std::uint8_t ArgAttr = 0x0b;
// LightMagenta: stressed words.
inline constexpr std::uint8_t StressAttr = 0x0d;
// Added to a colour to make it blink.
inline constexpr std::uint8_t BlinkBit = 0x80;

// Ready from program start; nothing constructs them at run time.
// Wide: headings and full-width lines, light green, columns 1 to 79.
extern constinit SayOb Wide;
// Medium: the body text, light blue, columns 5 to 74.
extern constinit SayOb Medium;
// Narrow: inset paragraphs, light grey, columns 10 to 69.
extern constinit SayOb Narrow;

}  // namespace orato
