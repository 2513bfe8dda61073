#include "orato-fmt/options.h"

#include <string_view>

#include "orato-fmt/reflow.h"

namespace orato::fmt {

namespace {

constexpr int kMaxIndent = 254;  // the formatter's indent column is a byte

// A decimal number from lo to hi, or an error that names the option.
std::string ParseNumber(std::string_view text, std::string_view option, int lo, int hi,
                        int* value) {
  long n = 0;
  bool ok = !text.empty() && text.size() <= 9;
  for (char c : text) {
    if (c < '0' || c > '9') ok = false;
    n = n * 10 + (c - '0');
  }
  if (!ok) return std::string(option) + " needs a number, not '" + std::string(text) + "'";
  if (n < lo || n > hi)
    return std::string(option) + " " + std::to_string(n) + " is out of range (" +
           std::to_string(lo) + " to " + std::to_string(hi) + ")";
  *value = static_cast<int>(n);
  return {};
}

}  // namespace

const char kUsage[] =
    "Usage: orato-fmt [OPTION]... [FILE]...\n"
    "Reflows each paragraph of the FILEs (standard input when there is none, or for -)\n"
    "into lines of a width, justified to the right margin unless told not to. Paragraphs\n"
    "are separated by blank lines and come out one blank line apart. ANSI colours in the\n"
    "text take no columns and are kept.\n"
    "\n"
    "  -w, --width=N             columns of text in a line, 1 to 100 (default 70)\n"
    "  -i, --indent=N            blanks in front of every line, 0 to 254 (default 0)\n"
    "  -j, --justify             widen every full line to the width (the default)\n"
    "      --no-justify          leave the right margin ragged\n"
    "  -p, --paragraph-indent    begin every paragraph with an indent of five blanks\n"
    "      --color=WHEN          colour the output: auto (the default: when standard\n"
    "                            output is a terminal and NO_COLOR is not set), always,\n"
    "                            never (the colours of the input are dropped)\n"
    "  -h, --help                show this help and end\n"
    "      --version             show the version and end\n"
    "\n"
    "Exit status: 0 when all went well, 1 when the output could not be written, 2 for a\n"
    "wrong command line or an input that could not be read.\n";

ParseResult ParseOptions(int argc, char** argv) {
  ParseResult r;
  Options& o = r.options;
  bool only_files = false;
  for (int i = 1; i < argc && r.error.empty(); ++i) {
    const std::string_view arg = argv[i];
    if (only_files || arg == "-" || arg.empty() || arg[0] != '-') {
      o.files.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      only_files = true;
      continue;
    }
    // The value of an option that takes one: glued on (-w60, --width=60) or the next word.
    auto value = [&](std::string_view name, std::size_t glued_at, std::string_view* out) -> bool {
      if (arg.size() > glued_at) {
        *out = arg.substr(glued_at);
        return true;
      }
      if (i + 1 < argc) {
        *out = argv[++i];
        return true;
      }
      r.error = std::string(name) + " needs a value";
      return false;
    };
    std::string_view v;
    if (arg.starts_with("--")) {
      const std::size_t eq = arg.find('=');
      const std::string_view name = arg.substr(0, eq);
      if (name == "--width" || name == "--indent") {
        if (eq == std::string_view::npos) {
          if (!value(name, arg.size(), &v)) break;
        } else {
          v = arg.substr(eq + 1);
        }
        r.error = name == "--width" ? ParseNumber(v, "width", 1, kMaxWidth, &o.width)
                                    : ParseNumber(v, "indent", 0, kMaxIndent, &o.indent);
      } else if (name == "--color" || name == "--colour") {
        v = eq == std::string_view::npos ? std::string_view("always") : arg.substr(eq + 1);
        if (v == "auto") {
          o.colour = ColourWhen::kAuto;
        } else if (v == "always") {
          o.colour = ColourWhen::kAlways;
        } else if (v == "never") {
          o.colour = ColourWhen::kNever;
        } else {
          r.error = "--color takes auto, always or never, not '" + std::string(v) + "'";
        }
      } else if (eq != std::string_view::npos) {
        r.error = "option '" + std::string(name) + "' takes no value";
        if (name != "--justify" && name != "--no-justify" && name != "--paragraph-indent" &&
            name != "--help" && name != "--version")
          r.error = "unknown option '" + std::string(arg) + "' (see orato-fmt --help)";
      } else if (arg == "--justify") {
        o.justify = true;
      } else if (arg == "--no-justify") {
        o.justify = false;
      } else if (arg == "--paragraph-indent") {
        o.paragraph_indent = true;
      } else if (arg == "--help") {
        o.help = true;
      } else if (arg == "--version") {
        o.version = true;
      } else {
        r.error = "unknown option '" + std::string(arg) + "' (see orato-fmt --help)";
      }
      continue;
    }
    // A cluster of short options: -jp, -w60, -jw 60.
    for (std::size_t k = 1; k < arg.size() && r.error.empty(); ++k) {
      const char c = arg[k];
      if (c == 'w' || c == 'i') {
        if (!value(c == 'w' ? "-w" : "-i", k + 1, &v)) break;
        r.error = c == 'w' ? ParseNumber(v, "width", 1, kMaxWidth, &o.width)
                           : ParseNumber(v, "indent", 0, kMaxIndent, &o.indent);
        break;
      }
      if (c == 'j') {
        o.justify = true;
      } else if (c == 'p') {
        o.paragraph_indent = true;
      } else if (c == 'h') {
        o.help = true;
      } else {
        r.error = "unknown option '-" + std::string(1, c) + "' (see orato-fmt --help)";
      }
    }
  }
  return r;
}

}  // namespace orato::fmt
