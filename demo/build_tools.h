// The compiler and the build tool that built this program, as the build reported them.
#pragma once

#include <string_view>

namespace orato {

// For instance "GNU C++ 12.2.0".
std::string_view BuiltWithCompiler();
// For instance "CMake 3.25.1".
std::string_view BuiltWithBuildTool();

}  // namespace orato
