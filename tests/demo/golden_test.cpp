// Every screen of the demonstration equals its golden file, cell for cell.
// ORATO_UPDATE_GOLDEN=1 rewrites the files from this build instead of comparing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>

#include "orato/demo/build_tools.h"
#include "tests/demo/demo_capture.h"
#include "tests/demo/golden_screen.h"
#include "tests/demo/tools_field.h"

namespace orato::testing {
namespace {

struct GoldenCase {
  const char* file;
  const char* what;
  int wait;  // index into the waits, or -1 for the screen at the end
};

void PrintTo(const GoldenCase& c, std::ostream* os) {
  *os << c.file;
}

// Page 9 names the compiler and the build tool, so the last two screens depend on them.
bool ShowsTools(const GoldenCase& c) {
  return c.wait == -1 || c.wait == 8;
}

const golden::Screen& ScreenOf(const GoldenCase& c) {
  const DemoCapture& run = CaptureDemo();
  return c.wait < 0 ? run.end : run.waits.at(static_cast<std::size_t>(c.wait));
}

bool UpdateRequested() {
  const char* v = std::getenv("ORATO_UPDATE_GOLDEN");
  return v != nullptr && std::string(v) == "1";
}

class GoldenScreenTest : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(GoldenScreenTest, MatchesItsFile) {
  const GoldenCase& c = GetParam();
  const std::string path = std::string(ORATO_GOLDEN_DIR) + "/" + c.file;
  const std::string compiler(BuiltWithCompiler());
  const std::string build_tool(BuiltWithBuildTool());

  if (UpdateRequested()) {
    golden::GoldenFile file;
    file.SetMeta("screen", c.what);
    if (ShowsTools(c)) {
      file.SetMeta("compiler", compiler);
      file.SetMeta("build-tool", build_tool);
    }
    file.screen = ScreenOf(c);
    std::string error;
    ASSERT_TRUE(golden::Save(path, file, error)) << error;
    GTEST_SKIP() << "rewrote " << path;
  }

  golden::GoldenFile file;
  std::string error;
  ASSERT_TRUE(golden::Load(path, file, error))
      << error << "\n(ORATO_UPDATE_GOLDEN=1 writes the golden files from this build)";
  // The tools that page 9 names are a field: the screen holds with any toolchain.
  const std::string differences =
      golden::DifferencesBesideTools(file, ScreenOf(c), {compiler, build_tool});
  EXPECT_EQ(differences, "") << c.what << " differs from " << path << " (recorded with "
                             << file.Meta("compiler") << " and " << file.Meta("build-tool")
                             << ", this build is " << compiler << " and " << build_tool << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Demo, GoldenScreenTest,
    ::testing::Values(GoldenCase{"page-1.txt", "page 1 at its page end", 0},
                      GoldenCase{"page-2.txt", "page 2 at its page end", 1},
                      GoldenCase{"page-3.txt", "page 3 at its page end", 2},
                      GoldenCase{"page-4.txt", "page 4 at its page end", 3},
                      GoldenCase{"page-5.txt", "page 5 at its page end", 4},
                      GoldenCase{"page-6.txt", "page 6 at its page end", 5},
                      GoldenCase{"page-7.txt", "page 7 at its page end", 6},
                      GoldenCase{"page-8.txt", "page 8 at its page end", 7},
                      GoldenCase{"page-9.txt", "page 9 at the final prompt", 8},
                      GoldenCase{"end.txt", "the screen after the closing lines", -1}),
    [](const ::testing::TestParamInfo<GoldenCase>& param_info) {
      std::string name = param_info.param.file;
      name = name.substr(0, name.find('.'));
      for (char& ch : name) {
        if (ch == '-') ch = '_';
      }
      return name;
    });

}  // namespace
}  // namespace orato::testing
