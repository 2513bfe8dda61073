#include "orato/demo/build_tools.h"

namespace orato {

std::string_view BuiltWithCompiler() {
  return ORATO_BUILT_WITH_COMPILER;
}
std::string_view BuiltWithBuildTool() {
  return ORATO_BUILT_WITH_BUILD_TOOL;
}

}  // namespace orato
