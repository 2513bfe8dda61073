/*
 * Checks what TraitsOf concludes about a terminal from environment variables alone: colour mode,
 * UTF-8, whether it may be queried, and which drawing shortcuts it supports. The tests go through
 * Of, which puts a map in the place of the process environment, so the variables of the machine
 * running them have no effect.
 */
#include "orato/platform/terminal/terminal_traits.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace orato::platform {
namespace {

using Env = std::map<std::string, std::string>;

// A missing name gives nullptr, as getenv does, so a case can tell an unset variable from an empty
// one. The pointer aims into env, which outlives the call.
TerminalTraits Of(const Env& env) {
  return TraitsOf([&](const char* name) -> const char* {
    const auto it = env.find(name);
    return it == env.end() ? nullptr : it->second.c_str();
  });
}

TEST(TerminalTraitsTest, ColoursFollowNoColorTermAndColorterm) {
  struct Case {
    Env env;
    ColourMode colour;
  };
  // NO_COLOR outranks COLORTERM, and of the COLORTERM values here truecolor and 24bit count but
  // yes does not. Terminal names need more than a prefix test: vt220-8 is monochrome, while vt1000
  // must not be taken for a vt100.
  const Case cases[] = {
      {{{"TERM", "xterm-256color"}}, ColourMode::kIndexed16},
      {{{"TERM", "xterm-256color"}, {"COLORTERM", "truecolor"}}, ColourMode::kTrueColour},
      {{{"TERM", "xterm-kitty"}, {"COLORTERM", "24bit"}}, ColourMode::kTrueColour},
      {{{"TERM", "tmux-256color"}, {"COLORTERM", "yes"}}, ColourMode::kIndexed16},
      // The console squeezes 24-bit colour into 16 and has the VGA palette already.
      {{{"TERM", "linux"}, {"COLORTERM", "truecolor"}}, ColourMode::kIndexed16},
      {{{"TERM", "xterm"}, {"NO_COLOR", "1"}, {"COLORTERM", "truecolor"}}, ColourMode::kMonochrome},
      {{{"TERM", "xterm"}, {"NO_COLOR", ""}}, ColourMode::kIndexed16},  // empty: not set
      {{{"TERM", "dumb"}}, ColourMode::kMonochrome},
      {{}, ColourMode::kMonochrome},
      {{{"TERM", "vt100"}}, ColourMode::kMonochrome},
      {{{"TERM", "vt220-8"}}, ColourMode::kMonochrome},
      {{{"TERM", "xterm-mono"}}, ColourMode::kMonochrome},
      {{{"TERM", "screen-m"}}, ColourMode::kMonochrome},
      {{{"TERM", "vt1000"}}, ColourMode::kIndexed16},
  };
  for (const Case& c : cases) {
    // The environment spelled out, so that a failure names its case; the empty one gives an empty
    // string.
    std::string name;
    for (const auto& [k, v] : c.env) name += k + "=" + v + " ";
    EXPECT_EQ(Of(c.env).colour, c.colour) << name;
  }
}

TEST(TerminalTraitsTest, Utf8FromTheFirstLocaleVariableSet) {
  struct Case {
    Env env;
    bool utf8;
  };
  // LC_ALL comes first, then LC_CTYPE, then LANG, and the first that is not empty decides alone:
  // with LC_CTYPE at ISO-8859-1 a UTF-8 LANG changes nothing.
  const Case cases[] = {
      {{{"LANG", "en_GB.UTF-8"}}, true},
      {{{"LANG", "C.utf8"}}, true},
      {{{"LC_CTYPE", "de_DE.ISO-8859-1"}, {"LANG", "de_DE.UTF-8"}}, false},
      {{{"LC_ALL", "en_US.UTF-8"}, {"LC_CTYPE", "C"}}, true},
      {{{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}}, true},
      {{{"LANG", "C"}}, false},
      {{{"LANG", "POSIX"}}, false},
      {{}, false},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const auto& [k, v] : c.env) name += k + "=" + v + " ";
    EXPECT_EQ(Of(c.env).utf8, c.utf8) << name;
  }
}

TEST(TerminalTraitsTest, NeitherTheConsoleNorADumbTerminalIsAsked) {
  EXPECT_TRUE(Of({{"TERM", "xterm"}}).answers_queries);
  // Monochrome in the colour test, yet still asked: having no colours does not rule out queries.
  EXPECT_TRUE(Of({{"TERM", "vt100"}}).answers_queries);
  EXPECT_FALSE(Of({{"TERM", "dumb"}}).answers_queries);
  EXPECT_FALSE(Of({}).answers_queries);
  const TerminalTraits console = Of({{"TERM", "linux"}});
  EXPECT_TRUE(console.linux_console);
  EXPECT_FALSE(console.answers_queries);
  EXPECT_FALSE(Of({{"TERM", "xterm"}}).linux_console);
}

TEST(TerminalTraitsTest, ErasesAndRepeatsOnlyWhereTheTerminalIsKnownToDoThem) {
  struct Case {
    Env env;
    bool erases;
    bool repeats;
  };
  // The name xterm-256color does not earn repeats by itself: XTERM_VERSION, or a VTE_VERSION of
  // 7200 but not 5202, has to vouch for it. No case repeats without also erasing.
  const Case cases[] = {
      {{{"TERM", "xterm-256color"}}, true, false},
      {{{"TERM", "xterm-256color"}, {"XTERM_VERSION", "XTerm(379)"}}, true, true},
      {{{"TERM", "xterm-256color"}, {"VTE_VERSION", "7200"}}, true, true},
      {{{"TERM", "xterm-256color"}, {"VTE_VERSION", "5202"}}, true, false},
      {{{"TERM", "xterm-kitty"}}, true, true},
      {{{"TERM", "linux"}}, true, false},
      {{{"TERM", "foot"}}, true, true},
      // tmux may call itself screen; GNU screen erases in its own colours.
      {{{"TERM", "screen"}, {"TMUX", "/tmp/tmux-0/default,1,0"}}, true, true},
      {{{"TERM", "screen-256color"}}, false, false},
      // Inherited from an xterm outside: not the terminal of this TERM.
      {{{"TERM", "screen"}, {"XTERM_VERSION", "XTerm(379)"}}, false, false},
      {{{"TERM", "vt100"}}, false, false},
      {{{"TERM", "dumb"}}, false, false},
      {{}, false, false},
  };
  for (const Case& c : cases) {
    std::string name;
    for (const auto& [k, v] : c.env) name += k + "=" + v + " ";
    const TerminalTraits traits = Of(c.env);
    EXPECT_EQ(traits.erases_in_pen_colours, c.erases) << name;
    EXPECT_EQ(traits.repeats, c.repeats) << name;
  }
}

}  // namespace
}  // namespace orato::platform
