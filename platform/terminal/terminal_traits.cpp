/*
 * Derives a TerminalTraits from environment variables alone, without writing to the terminal or
 * waiting for it. TraitsOf reads them through the lookup it is passed, so a caller can supply any
 * set of values; TraitsFromEnvironment passes ProcessEnvironment. The helpers match TERM by whole
 * name, suffix or family, and an unknown name gets no optional erase or repeat features.
 */
#include "orato/platform/terminal/terminal_traits.h"

#include <cctype>
#include <cstdlib>
#include <string>
#include <string_view>

namespace orato::platform {
namespace {

std::string Lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for a negative char, hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool ColourlessTerm(std::string_view term) {
  if (term.empty() || term == "dumb") return true;
  if (term.ends_with("-m") || term.ends_with("-mono")) return true;
  // The DEC terminals before the VT525 had no colour; their names take suffixes
  // such as vt100-am or vt220-8.
  for (std::string_view vt : {"vt52", "vt100", "vt102", "vt220", "vt320", "vt420"}) {
    // After the equality test a matching prefix means term is longer, so the index is in range.
    // vt100-am matches, vt1000 does not.
    if (term == vt || (term.starts_with(vt) && term[vt.size()] == '-')) return true;
  }
  return false;
}

// TERM up to its first '-': xterm-256color is of the xterm family.
std::string_view Family(std::string_view term) {
  return term.substr(0, term.find('-'));
}

bool ErasesInPenColours(std::string_view family, bool tmux) {
  if (family == "screen") return tmux;
  for (std::string_view known : {"xterm", "linux", "tmux", "alacritty", "foot", "kitty", "vte",
                                 "gnome", "konsole", "st", "rxvt", "putty"}) {
    if (family == known) return true;
  }
  return false;
}

bool Repeats(std::string_view term, bool tmux, const EnvironmentLookup& env) {
  const std::string_view family = Family(term);
  // Inside tmux the outer terminal's variables say nothing about who reads the output, so TERM
  // alone decides.
  if (tmux) return family == "tmux" || family == "screen";
  // Compared whole, because its family is xterm.
  if (term == "xterm-kitty") return true;
  if (family == "foot" || family == "alacritty" || family == "kitty") return true;
  if (family != "xterm") return false;
  // Inherited by whatever runs inside, so believed only under an xterm TERM.
  if (env("XTERM_VERSION") != nullptr || env("KITTY_WINDOW_ID") != nullptr) return true;
  const char* vte = env("VTE_VERSION");
  // Text that is no number gives 0 and so false; 5202 is too low, 6003 passes.
  return vte != nullptr && std::atoi(vte) >= 6000;
}

}  // namespace

TerminalTraits TraitsOf(const EnvironmentLookup& env) {
  auto value = [&](const char* name) -> std::string_view {
    // A string_view must not be built from null; unset thus reads as empty.
    const char* v = env(name);
    return v == nullptr ? std::string_view{} : std::string_view{v};
  };
  const std::string_view term = value("TERM");
  TerminalTraits traits;
  traits.linux_console = term == "linux" || term.starts_with("linux-");
  traits.utf8 = Utf8Locale(env);
  traits.answers_queries = !term.empty() && term != "dumb" && !traits.linux_console;
  const bool tmux = env("TMUX") != nullptr;
  traits.erases_in_pen_colours = ErasesInPenColours(Family(term), tmux);
  traits.repeats = Repeats(term, tmux, env);
  const std::string colourterm = Lower(value("COLORTERM"));
  // Tested first, so NO_COLOR beats COLORTERM=truecolor. When neither branch applies, the default
  // kIndexed16 stays.
  if (NoColourWanted(env) || ColourlessTerm(term)) {
    traits.colour = ColourMode::kMonochrome;
  } else if ((colourterm == "truecolor" || colourterm == "24bit") && !traits.linux_console) {
    traits.colour = ColourMode::kTrueColour;
  }
  return traits;
}

TerminalTraits TraitsFromEnvironment() {
  return TraitsOf(ProcessEnvironment);
}

}  // namespace orato::platform
