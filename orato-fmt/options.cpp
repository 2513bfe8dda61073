/*
 * Turns argv into an Options value, or into one line of error text at the first mistake. It goes
 * over a copy of the arguments twice: the first pass takes out those like -60 and stores them as
 * the width, the second hands the rest to getopt_long. The first pass must not take a number that
 * is the value of the option before it, which it learns partly from the same table that
 * getopt_long reads. What is left after the options becomes the file list. The scan runs on
 * getopt's global variables, so two threads must not parse at once.
 */
#include "orato/orato-fmt/options.h"

#include <getopt.h>

#include <string_view>

namespace orato::fmt {

namespace {

constexpr std::size_t kMaxIndent = kMaxWidth;

// These start at 256, above every character, so that they cannot meet a short option's letter in
// the switch, and so that the error messages can tell the two apart by optopt.
enum LongOnly : int { kNoJustify = 256, kSentenceSpacing, kCutLongWords, kFit, kColour, kVersion };

// The leading colon makes getopt_long return ':' for a missing value instead of the '?' of an
// unknown option. The letters that take a value, w, i and p, are also written out in
// WantsNextArgument and must change there too.
const char kShortOptions[] = ":w:i:jtscp:Ph";

// Both spellings of color have the same value and argument kind, so --col fits both without being
// ambiguous. The row of nulls ends the table for getopt_long and for the loop in
// WantsNextArgument.
const option kLongOptions[] = {
    {"width", required_argument, nullptr, 'w'},
    {"indent", required_argument, nullptr, 'i'},
    {"justify", no_argument, nullptr, 'j'},
    {"no-justify", no_argument, nullptr, kNoJustify},
    {"tagged-paragraph", no_argument, nullptr, 't'},
    {"split-only", no_argument, nullptr, 's'},
    {"crown-margin", no_argument, nullptr, 'c'},
    {"prefix", required_argument, nullptr, 'p'},
    {"paragraph-indent", no_argument, nullptr, 'P'},
    {"sentence-spacing", required_argument, nullptr, kSentenceSpacing},
    {"cut-long-words", no_argument, nullptr, kCutLongWords},
    {"fit", required_argument, nullptr, kFit},
    {"color", optional_argument, nullptr, kColour},
    {"colour", optional_argument, nullptr, kColour},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, kVersion},
    {nullptr, 0, nullptr, 0},
};

// A decimal number from lo to hi, or an error that names the option.
std::string ParseNumber(std::string_view text, std::string_view what, std::size_t lo,
                        std::size_t hi, std::size_t* value) {
  std::size_t n = 0;
  // At most nine digits keep n below 1000000000, so an accepted number cannot overflow; longer
  // text is refused even when it only has leading zeros.
  bool ok = !text.empty() && text.size() <= 9;
  for (char c : text) {
    if (c < '0' || c > '9') ok = false;
    // A byte that is no digit spoils n, but ok is false by then and n goes unused.
    n = n * 10 + static_cast<std::size_t>(c - '0');
  }
  if (!ok) return std::string(what) + " needs a number, not '" + std::string(text) + "'";
  // The value is stored only past this check, so a refused number leaves the caller's earlier one
  // in place.
  if (n < lo || n > hi)
    return std::string(what) + " " + std::to_string(n) + " is out of range (" + std::to_string(lo) +
           " to " + std::to_string(hi) + ")";
  *value = n;
  return {};
}

bool AllDigits(std::string_view s) {
  return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// Whether arg is an option whose value is the next argument ("-w", "-jp", "--wid").
bool WantsNextArgument(std::string_view arg) {
  if (arg.starts_with("--")) {
    // A bare -- ends the options, and --width=60 already holds its value.
    if (arg.size() == 2 || arg.find('=') != arg.npos) return false;
    for (const option* o = kLongOptions; o->name != nullptr; ++o) {
      if (o->has_arg == required_argument && std::string_view(o->name).starts_with(arg.substr(2)))
        return true;
    }
    return false;
  }
  if (arg.size() < 2 || arg[0] != '-') return false;
  for (std::size_t k = 1; k < arg.size(); ++k) {
    const char c = arg[k];
    // The first letter that takes a value ends the cluster, as the rest of the argument is that
    // value; the next argument is wanted only when nothing is left. So -jp gives true, while -w70
    // and -pw give false.
    if (c == 'w' || c == 'i' || c == 'p') return k + 1 == arg.size();
  }
  return false;
}

}  // namespace

// The extern declaration in the header gives this const array external linkage. The limits and
// defaults are typed out here, so a change to kMaxWidth or to the defaults in Options must be
// repeated in the text.
const char kUsage[] =
    "Usage: orato-fmt [OPTION]... [FILE]...\n"
    "Reflow each paragraph of the FILEs (standard input when there is none, or for -)\n"
    "into lines of at most WIDTH columns, justified to the right margin unless told not\n"
    "to. A paragraph keeps the indentation of its first and second lines; a blank line,\n"
    "a change of indentation or of prefix, and a list item begin a new one. E-mail quote\n"
    "marks (>) and comment leaders (#, //, ;, --, %, and * inside /* */) shared by the\n"
    "lines of a paragraph are kept in front of every line. ANSI colours in the text take\n"
    "no columns and are kept.\n"
    "\n"
    "  -WIDTH, -w, --width=WIDTH  the longest line, in columns, 1 to 100000 (default 70)\n"
    "  -i, --indent=N            N more blanks in front of every line, beyond WIDTH\n"
    "  -j, --justify             widen every full line to WIDTH (the default)\n"
    "      --no-justify          leave the right margin ragged\n"
    "  -c, --crown-margin        keep the first two lines' indentation (the default)\n"
    "  -t, --tagged-paragraph    as -c, but a first line indented as the second is a\n"
    "                            paragraph of its own\n"
    "  -s, --split-only          split long lines, but join no short ones\n"
    "  -p, --prefix=STRING       reflow only lines that begin with STRING (after blanks),\n"
    "                            and put it back in front of each; lines without it are\n"
    "                            written as they are\n"
    "  -P, --paragraph-indent    begin every paragraph five blanks in\n"
    "      --sentence-spacing=WHEN  blanks after a sentence end: two (the default; also\n"
    "                            after ; and :), one, or keep (two where the input had\n"
    "                            two blanks or a line end after it)\n"
    "      --cut-long-words      cut a word wider than the line (by default it stands\n"
    "                            whole on a line of its own)\n"
    "      --fit=HOW             how lines are broken: greedy (the default: each line\n"
    "                            as full as it goes) or best (the paragraph's breaks\n"
    "                            chosen together, for even gaps)\n"
    "      --color[=WHEN]        the colours of the input: auto (the default) and always\n"
    "                            keep them, never removes them\n"
    "  -h, --help                display this help and exit\n"
    "      --version             output version information and exit\n"
    "\n"
    "A form feed on a line of its own stays a line of its own and ends the paragraph; a\n"
    "form feed, vertical tab or carriage return inside a line stays in its word. Lines may\n"
    "end with CR LF.\n"
    "\n"
    "Exit status: 0 when all went well, 1 when an input could not be read (the others\n"
    "are formatted) or the output could not be written, 2 for a wrong command line.\n";

ParseResult ParseOptions(int argc, char** argv) {
  ParseResult r;
  Options& o = r.options;

  // -WIDTH, as fmt takes it, is no option getopt knows: it is taken out first.
  std::vector<char*> args(argv, argv + argc);
  for (std::size_t k = 1; k < args.size();) {
    const std::string_view arg = args[k];
    if (arg == "--") break;
    // After -p or -i the number stays for that option: -p -60 makes -60 the prefix, while -j -60
    // sets the width to 60.
    if (arg.size() > 1 && arg[0] == '-' && AllDigits(arg.substr(1)) &&
        !WantsNextArgument(args[k - 1])) {
      r.error = ParseNumber(arg.substr(1), "width", 1, kMaxWidth, &o.width);
      if (!r.error.empty()) return r;
      // The next argument moves into place k, so k is not advanced.
      args.erase(args.begin() + static_cast<std::ptrdiff_t>(k));
    } else {
      ++k;
    }
  }
  // getopt expects a null after the last argument, as argv has; count leaves it out.
  args.push_back(nullptr);

  opterr = 0;
  // In GNU getopt, 0 rather than 1 also resets the scan's hidden state.
  optind = 0;  // a fresh scan, also when called again
  const int count = static_cast<int>(args.size() - 1);
  for (;;) {
    const int c = getopt_long(count, args.data(), kShortOptions, kLongOptions, nullptr);
    if (c == -1) break;
    const std::string_view value = optarg != nullptr ? optarg : "";
    switch (c) {
      case 'w':
        r.error = ParseNumber(value, "width", 1, kMaxWidth, &o.width);
        break;
      case 'i':
        r.error = ParseNumber(value, "indent", 0, kMaxIndent, &o.indent);
        break;
      case 'j':
        o.justify = true;
        break;
      case kNoJustify:
        o.justify = false;
        break;
      case 't':
        o.mode = ParagraphMode::kTagged;
        break;
      case 's':
        o.mode = ParagraphMode::kSplitOnly;
        break;
      case 'c':
        o.mode = ParagraphMode::kCrown;
        break;
      case 'p':
        o.prefix = value;
        break;
      case 'P':
        o.paragraph_indent = true;
        break;
      case kSentenceSpacing:
        if (value == "two") {
          o.sentence_spacing = SentenceSpacing::kTwo;
        } else if (value == "one") {
          o.sentence_spacing = SentenceSpacing::kOne;
        } else if (value == "keep") {
          o.sentence_spacing = SentenceSpacing::kKeep;
        } else {
          r.error = "--sentence-spacing takes two, one or keep, not '" + std::string(value) + "'";
        }
        break;
      case kCutLongWords:
        o.cut_long_words = true;
        break;
      case kFit:
        if (value == "greedy") {
          o.fit = Fit::kGreedy;
        } else if (value == "best") {
          o.fit = Fit::kBest;
        } else {
          r.error = "--fit takes greedy or best, not '" + std::string(value) + "'";
        }
        break;
      case kColour:
        // An optional value must be joined with '=': a plain --color means always, and in "--color
        // never" the second word is a file.
        if (optarg == nullptr || value == "always") {
          o.colour = ColourWhen::kAlways;
        } else if (value == "auto") {
          o.colour = ColourWhen::kAuto;
        } else if (value == "never") {
          o.colour = ColourWhen::kNever;
        } else {
          r.error = "--color takes auto, always or never, not '" + std::string(value) + "'";
        }
        break;
      case 'h':
        o.help = true;
        break;
      case kVersion:
        o.version = true;
        break;
      case ':':
        // A short letter in optopt is named as such, so --width without a value is reported as -w;
        // --fit, whose value is above 255, is named as it was typed.
        r.error = "option '" +
                  (optopt > 0 && optopt < 256 ? "-" + std::string(1, static_cast<char>(optopt))
                                              : std::string(args[optind - 1])) +
                  "' needs a value";
        break;
      default: {  // '?'
        const std::string arg = args[optind - 1];
        if (optopt > 0 && optopt < 256 && !arg.starts_with("--")) {
          r.error = "unknown option '-" + std::string(1, static_cast<char>(optopt)) + "'";
        } else if (optopt != 0) {
          // --justify=yes ends up here: optopt is then 'j', so only the leading dashes show that
          // it was a long option.
          r.error = "option '" + arg + "' takes no value";
        } else {
          // optopt is 0 for a long name that fits no option or several, as --p fits both --prefix
          // and --paragraph-indent.
          r.error = "unknown or ambiguous option '" + arg + "'";
        }
        r.error += " (see orato-fmt --help)";
      }
    }
    if (!r.error.empty()) return r;
  }
  // GNU getopt_long moves the operands behind the options in args, so files may stand between
  // options and still keep their order.
  for (int k = optind; k < count; ++k) o.files.emplace_back(args[static_cast<std::size_t>(k)]);
  return r;
}

}  // namespace orato::fmt
