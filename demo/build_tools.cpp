/*
 * Returns the tool names fixed at build time and trims them to the room that a piece of text has.
 */
#include "orato/demo/build_tools.h"

namespace orato {

std::string_view BuiltWithCompiler() {
  return ORATO_BUILT_WITH_COMPILER;
}
std::string_view BuiltWithBuildTool() {
  return ORATO_BUILT_WITH_BUILD_TOOL;
}

Text ToolName(std::string_view name, std::size_t room) {
  // The cut comes before the trimming because it can itself leave a blank at the end: "GNU C++ 12"
  // in 8 bytes becomes "GNU C++".
  name = name.substr(0, room);
  while (name.ends_with(' ')) name.remove_suffix(1);
  return Text(name);
}

}  // namespace orato
