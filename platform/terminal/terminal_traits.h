// What the user's terminal can show, as its environment tells: colours, UTF-8, and
// whether it is the Linux console. No terminfo: the few names that matter are known.
#pragma once

#include "orato/platform/environment.h"
#include "orato/platform/terminal/sgr.h"

namespace orato::platform {

struct TerminalTraits {
  ColourMode colour = ColourMode::kIndexed16;
  bool utf8 = true;
  // TERM=linux: SGR 5 gives a bright background there, and it answers no DECRQSS.
  bool linux_console = false;
  // Whether it may be sent the start-up queries: not to a dumb terminal, which would
  // print them, nor to the Linux console, which would print the DECRQSS one.
  bool answers_queries = true;
  // Erases fill with the pen's background colour ("bce") and ECH is understood: the
  // families of terminal known to, by TERM (and tmux by TMUX, since it may call itself
  // screen, which does not).
  bool erases_in_pen_colours = false;
  // REP is understood: not universal, so only where the terminal itself says what it is
  // (xterm's XTERM_VERSION, VTE 0.60 on, kitty, foot, Alacritty, tmux).
  bool repeats = false;
  friend bool operator==(const TerminalTraits&, const TerminalTraits&) = default;
};

// Monochrome when NO_COLOR is set and not empty, or TERM names a terminal without
// colours (unset, dumb, the VT52 to VT420 family, a "-m" or "-mono" variant); 24-bit
// colour when COLORTERM is truecolor or 24bit, but not on the Linux console, which
// squeezes it into 16; else 16 indexed colours. UTF-8 when the first of LC_ALL,
// LC_CTYPE and LANG that is set names a UTF-8 codeset; an unset locale is POSIX, ASCII.
TerminalTraits TraitsOf(const EnvironmentLookup& env);
TerminalTraits TraitsFromEnvironment();

}  // namespace orato::platform
