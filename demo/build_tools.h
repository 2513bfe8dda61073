// The compiler and the build tool that built this program, as the build reported them.
#pragma once

#include <cstddef>
#include <string_view>

#include "orato/textbuf/text.h"

namespace orato {

// For instance "GNU C++ 12.2.0".
std::string_view BuiltWithCompiler();
// For instance "CMake 3.25.1".
std::string_view BuiltWithBuildTool();

// A tool's name cut to at most `room` bytes, without a blank at its end, so that page
// 9's pieces stay short whatever the build reports.
Text ToolName(std::string_view name, std::size_t room);

}  // namespace orato
