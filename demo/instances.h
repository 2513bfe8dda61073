// The demonstration's three formatters and the colours of its script.
#pragma once

#include <cstdint>

#include "orato/formatter/say_ob.h"
#include "orato/platform/pc_attribute.h"

namespace orato {

// White: the library's name, the type name and the tool names.
inline constexpr std::uint8_t NameAttr = platform::MakeAttr(platform::PcColour::kWhite);
// Yellow: operation texts and closing brackets of call templates, bare operation names.
inline constexpr std::uint8_t CallAttr = platform::MakeAttr(platform::PcColour::kYellow);
// LightCyan: argument placeholders and the instance name Simon.
inline constexpr std::uint8_t ArgAttr = platform::MakeAttr(platform::PcColour::kLightCyan);
// LightMagenta: stressed words.
inline constexpr std::uint8_t StressAttr = platform::MakeAttr(platform::PcColour::kLightMagenta);
// Added to a colour to make it blink.
inline constexpr std::uint8_t BlinkBit = platform::kBlinkBit;

// Ready from program start; nothing constructs them at run time.
// Wide: headings and full-width lines, light green, columns 1 to 79.
extern constinit SayOb Wide;
// Medium: the body text, light blue, columns 5 to 74.
extern constinit SayOb Medium;
// Narrow: inset paragraphs, light grey, columns 10 to 69.
extern constinit SayOb Narrow;

}  // namespace orato
