// SGR sequences for whole styles, as the Unicode engine writes them around its text.
#pragma once

#include <cstddef>
#include <string_view>

#include "orato/flow/style.h"

namespace orato::flow {

// ESC [ 0, seven attributes, two RGB colours and m, with room to spare.
inline constexpr std::size_t kMaxStyleSgrBytes = 64;
inline constexpr std::string_view kStyleReset = "\x1b[0m";

// Writes the sequence that takes a terminal from any state to style (ESC [ 0 m for the plain
// style) and gives its length; out has room for kMaxStyleSgrBytes, which it may use.
std::size_t WriteStyleSgr(const Style& style, char* out) noexcept;

}  // namespace orato::flow
