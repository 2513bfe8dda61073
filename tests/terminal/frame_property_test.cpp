// Whatever the screens, the frames bring an independent terminal emulator (libvterm,
// which erases in the pen's background and has REP) to the screen wanted: random
// screens one after another, and random edits of them, through one renderer, each
// frame's result compared cell by cell, with the cursor's place.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "orato/platform/terminal/frame_renderer.h"
#include "tests/support/screen_match.h"
#include "tests/support/vterm_screen.h"

namespace orato::platform {
namespace {

using testing::Blinking;
using testing::Colours;
using testing::Look;
using testing::ScreenDifferences;
using testing::View;
using testing::VtermScreen;

// Blanks of every kind, letters, line glyphs that UTF-8 sends as three bytes, and
// attributes that blink, reverse, underline or show nothing in monochrome.
constexpr std::uint8_t kGlyphs[] = {' ', ' ',  ' ',  0x00, 'a',  'b',
                                    'Z', 0xCD, 0xB0, 0xFF, 0x01, 0x82};
constexpr std::uint8_t kAttrs[] = {0x07, 0x07, 0x0E, 0x1F, 0x70, 0x00,
                                   0x09, 0x8E, 0x4C, 0xF1, 0x0F};

template <std::size_t N>
std::uint8_t Pick(std::mt19937& rng, const std::uint8_t (&from)[N]) {
  return from[rng() % N];
}

// Runs of one cell or one attribute, as screens have them, so that there is something
// to repeat and to erase.
void Randomise(ScreenImage& image, std::mt19937& rng) {
  std::size_t i = 0;
  while (i < image.cells.size()) {
    const std::size_t n = 1 + rng() % (rng() % 4 == 0 ? 60 : 8);
    const Cell cell{Pick(rng, kGlyphs), Pick(rng, kAttrs)};
    const bool same_glyph = rng() % 2 == 0;
    for (std::size_t k = 0; k < n && i < image.cells.size(); ++k, ++i) {
      image.cells[i] = same_glyph ? cell : Cell{Pick(rng, kGlyphs), cell.attr};
    }
  }
}

// A few cells changed, or the end of a row blanked.
void Edit(ScreenImage& image, std::mt19937& rng) {
  const int edits = 1 + static_cast<int>(rng() % 12);
  for (int e = 0; e < edits; ++e) {
    const std::size_t at = rng() % image.cells.size();
    if (rng() % 3 == 0) {
      const std::size_t end = (at / kCols + 1) * kCols;
      const Cell blank{' ', Pick(rng, kAttrs)};
      for (std::size_t i = at; i < end; ++i) image.cells[i] = blank;
    } else {
      image.cells[at] = Cell{Pick(rng, kGlyphs), Pick(rng, kAttrs)};
    }
  }
}

struct Config {
  const char* name;
  ColourMode colour;
  PaintAbilities paint;
  bool utf8;
  TerminalSize size;
};

Look LookOf(const Config& c) {
  const Colours colours = c.colour == ColourMode::kIndexed16    ? Colours::kIndexed
                          : c.colour == ColourMode::kTrueColour ? Colours::kTrueColour
                                                                : Colours::kMonochrome;
  return Look{colours, !c.utf8};
}

golden::Screen AsGolden(const ScreenImage& image) {
  golden::Screen screen;
  screen.cells = image.cells;
  return screen;
}

constexpr PaintAbilities kPlain{};
constexpr PaintAbilities kErases{true, true, false};
constexpr PaintAbilities kAll{true, true, true};

class FramePropertyTest : public ::testing::TestWithParam<Config> {};

TEST_P(FramePropertyTest, EveryFrameLeavesTheEmulatorShowingTheScreen) {
  const Config& c = GetParam();
  FrameOptions options;
  options.colour = c.colour;
  options.utf8 = c.utf8;
  options.paint = c.paint;
  FrameRenderer renderer(options);
  VtermScreen vt(c.size.rows, c.size.cols);
  std::mt19937 rng(20261224);
  ScreenImage image;
  for (int step = 0; step < 150; ++step) {
    if (step == 0 || rng() % 3 == 0) {
      Randomise(image, rng);
    } else {
      Edit(image, rng);
    }
    image.cursor_row = 1 + static_cast<int>(rng() % kRows);
    image.cursor_col = 1 + static_cast<int>(rng() % kCols);
    image.cursor_visible = rng() % 2 == 0;
    if (rng() % 20 == 0) renderer.Invalidate();
    const BlinkPhase phase = rng() % 4 == 0 ? BlinkPhase::kHidden : BlinkPhase::kVisible;
    vt.Feed(renderer.Render(image, c.size, phase));
    const int top = FrameRenderer::ViewTop(image, c.size);
    ASSERT_EQ(ScreenDifferences(vt, AsGolden(image), LookOf(c), Blinking::kEitherPhase, View{top}),
              "")
        << "step " << step;
    // On 24 rows a cursor above the view shows on its first row.
    EXPECT_EQ(vt.cursor_row(), std::clamp(image.cursor_row - top + 1, 1, c.size.rows))
        << "step " << step;
    EXPECT_EQ(vt.cursor_col(), image.cursor_col) << "step " << step;
    EXPECT_EQ(vt.cursor_visible(), image.cursor_visible) << "step " << step;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Terminals, FramePropertyTest,
    ::testing::Values(
        Config{"Plain16", ColourMode::kIndexed16, kPlain, true, {25, 80}},
        Config{"Erases16", ColourMode::kIndexed16, kErases, true, {25, 80}},
        Config{"All16", ColourMode::kIndexed16, kAll, true, {25, 80}},
        Config{"All16Ascii", ColourMode::kIndexed16, kAll, false, {25, 80}},
        Config{"All16Wider", ColourMode::kIndexed16, kAll, true, {30, 100}},
        Config{"All16TwentyFourRows", ColourMode::kIndexed16, kAll, true, {24, 80}},
        Config{"PlainTrueColour", ColourMode::kTrueColour, kPlain, true, {25, 80}},
        Config{"AllTrueColour", ColourMode::kTrueColour, kAll, true, {25, 80}},
        Config{"PlainMonochrome", ColourMode::kMonochrome, kPlain, true, {25, 80}},
        Config{"AllMonochrome", ColourMode::kMonochrome, kAll, true, {25, 80}},
        Config{"AllMonochromeAsciiWider", ColourMode::kMonochrome, kAll, false, {30, 100}}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace orato::platform
