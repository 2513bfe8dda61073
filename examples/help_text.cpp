// A command's --help text at the terminal's width: each option's name in colour at the
// left, its description beside it, wrapped under itself with a hanging indent.
//
// The idiom: a small descendant of StreamSayOb that puts something of its own in front of
// a paragraph's first line (here the option's name) by replacing PutIndented, and lets
// the formatter break everything else.
#include <orato/flow/terminal.h>
#include <orato/formatter/stream_say_ob.h>
#include <unistd.h>

#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr std::uint8_t kNameAttr = 0x0B;  // LightCyan on Black

class HelpSayOb : public orato::StreamSayOb {
 public:
  // Descriptions start at column hang + 1 and end by column `columns`.
  HelpSayOb(std::ostream& out, orato::AttrOutput colours, int columns, int hang)
      : StreamSayOb(out, colours), hang_(hang) {
    const int width = columns - hang;
    SetParams(static_cast<std::uint8_t>(hang + 1),
              static_cast<std::uint8_t>(width < 20    ? 20
                                        : width > 255 ? 255
                                                      : width),
              0x07,
              /*justify=*/false);
  }

  void Option(std::string_view name, std::string_view description) {
    name_ = name;
    SayLn(description);
  }

 protected:
  void PutIndented(orato::Text text) override {
    if (name_.empty()) {  // a description's further lines: at the hang
      StreamSayOb::PutIndented(text);
      return;
    }
    std::string label = "  ";
    if (Output() == orato::AttrOutput::kAnsi) {
      char sgr[orato::kMaxSgrBytes];
      label.append(sgr, orato::WriteSgrFromReset(kNameAttr, sgr));
      label += name_;
      label += orato::kSgrReset;
    } else {
      label += name_;
    }
    const int used = 2 + static_cast<int>(name_.size());
    name_ = {};
    if (used + 1 > hang_) {  // too long for the margin: a line of its own
      label += '\n';
      Write(label.data(), label.size());
      StreamSayOb::PutIndented(text);
      return;
    }
    label.append(static_cast<std::size_t>(hang_ - used), ' ');
    Write(label.data(), label.size());
    PutLine(text);
  }

 private:
  int hang_;
  std::string_view name_;
};

}  // namespace

int main() {
  std::cout << "Usage: tidy [OPTION]... [FILE]...\n"
               "Reflow the paragraphs of each FILE to standard output.\n\n";
  // The terminal's width (its window, else COLUMNS, else 80) and whether it wants colour (a
  // terminal, NO_COLOR unset or empty): the library's helpers for both.
  const auto colours =
      orato::ColourWanted(STDOUT_FILENO) ? orato::AttrOutput::kAnsi : orato::AttrOutput::kPlain;
  HelpSayOb help(std::cout, colours, static_cast<int>(orato::TerminalColumns(STDOUT_FILENO)), 24);
  help.Option("-w, --width=N",
              "columns of text in a line, 1 to 255; the default is the terminal's width, or "
              "80 where there is no terminal.");
  help.Option("-j, --justify", "widen every full line to the right margin by spreading blanks.");
  help.Option("--color=WHEN",
              "colour the output: always, never, or auto, which colours a terminal unless "
              "NO_COLOR is set.");
  help.Option("--paragraph-indent=COLUMNS",
              "begin each paragraph with this many blanks; a name too long for the margin, "
              "like this one, takes a line of its own.");
  help.Option("-h, --help", "show this text and exit.");
  return std::cout.good() ? 0 : 1;
}
