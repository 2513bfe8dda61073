// The tools named on page 9 as a field: another toolchain's screen holds, any other
// change does not.
#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "tests/demo/tools_field.h"

namespace orato::golden {
namespace {

// Draws small text screens by hand and feeds them to DifferencesBesideTools, where an empty result
// means agreement. Recorded supplies the golden side and ClangScreen the same page with longer
// names. The first test expects that pair to agree, and the second spoils a fresh copy of
// ClangScreen in one respect per case and expects a difference each time.
constexpr std::uint8_t kText = 0x09;
constexpr std::uint8_t kName = 0x0F;

// Rows from row 1, each from column 1; text between [ and ] is in kName.
Screen Draw(const std::vector<std::string_view>& rows, int cursor_row) {
  Screen s;
  for (auto& cell : s.cells) cell = {' ', 0x07};
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    int col = 1;
    // Reset for each row, so a name that runs over a line end needs its own brackets on both rows.
    std::uint8_t attr = kText;
    for (char ch : rows[static_cast<std::size_t>(r)]) {
      if (ch == '[' || ch == ']') {
        attr = ch == '[' ? kName : kText;
        continue;
      }
      // Brackets take no column, and a blank inside a name keeps kText, so widened gaps differ in
      // number but not in colour.
      s.At(r + 1, col++) = {static_cast<std::uint8_t>(ch), ch == ' ' ? kText : attr};
    }
  }
  s.cursor_row = cursor_row;
  s.cursor_visible = false;
  return s;
}

GoldenFile Recorded() {
  GoldenFile f;
  f.SetMeta("compiler", "GNU C++ 12.2");
  f.SetMeta("build-tool", "CMake 3.25");
  f.screen =
      Draw({"Before.", "", "tools: [GNU C++ 12.2];", "made by [CMake 3.25].", "", "After."}, 8);
  return f;
}

constexpr Tools kClang{"Clang C++ 14.0.6", "CMake 3.31"};

// The paragraph a line longer, justified anew, the rows after it one further down.
Screen ClangScreen() {
  // Both full lines are padded to 20 columns, where the recorded "tools: GNU C++ 12.2;" ends.
  return Draw({"Before.", "", "tools:   [Clang   C++]", "[14.0.6];   made    by", "[CMake 3.31].",
               "", "After."},
              9);
}

TEST(ToolsFieldTest, AnotherToolchainsNamesAndLayoutHold) {
  EXPECT_EQ(DifferencesBesideTools(Recorded(), ClangScreen(), kClang), "");
  // The recorded tools compare every cell.
  EXPECT_EQ(DifferencesBesideTools(Recorded(), Recorded().screen, {"GNU C++ 12.2", "CMake 3.25"}),
            "");
  EXPECT_NE(DifferencesBesideTools(Recorded(), ClangScreen(), {"GNU C++ 12.2", "CMake 3.25"}), "");
}

TEST(ToolsFieldTest, EveryOtherChangeCounts) {
  struct Case {
    const char* what;
    Screen got;
  };
  std::vector<Case> cases;
  Screen s = ClangScreen();
  // Column 13 of row 4 is the "d" of "made".
  s.At(4, 13) = {'M', kText};
  cases.push_back({"a word of the paragraph", s});
  s = ClangScreen();
  s.At(5, 1).attr = kText;
  cases.push_back({"the colour of a name", s});
  s = ClangScreen();
  s.At(7, 2).attr = 0x0E;
  cases.push_back({"a row below the paragraph", s});
  s = ClangScreen();
  s.At(1, 1).ch = 'b';
  cases.push_back({"a row above the paragraph", s});
  s = ClangScreen();
  // Row 8 is the recorded cursor row, but the paragraph has grown by one line, so the cursor
  // belongs on 9.
  s.cursor_row = 8;
  cases.push_back({"the cursor", s});
  // The first line now ends at column 16 instead of 20.
  cases.push_back(
      {"a line no longer justified", Draw({"Before.", "", "tools: [Clang C++]",
                                           "[14.0.6];   made    by", "[CMake 3.31].", "", "After."},
                                          9)});
  cases.push_back({"the names missing", Draw({"Before.", "", "tools: none.", "", "After."}, 7)});
  for (const Case& c : cases) {
    EXPECT_NE(DifferencesBesideTools(Recorded(), c.got, kClang), "") << c.what;
  }
}

}  // namespace
}  // namespace orato::golden
