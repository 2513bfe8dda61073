// Drives random settings and pieces of text through a formatter whose lines are
// recorded (and, if the input says so, also written to the in-memory screen), and checks
// what must hold for every setting and every text:
// - every call returns, having written a bounded number of lines;
// - the buffer never begins or ends with a blank (a 0x20 right after a marker is a code's
//   attribute byte, a colour), and SayLn leaves it empty (its 255-byte limit is the text
//   type's own);
// - SayLn of a text of blanks, when what is pending fits its line, writes that as one
//   line: the closing join never breaks it again;
// - a line cut out of a full buffer takes at most Width columns (Width 0 counting as 1);
//   the last line of a paragraph is left out, because the flush may stop with more than
//   a line pending when the line that left carried codes;
// - a justified line cut out of a full buffer that holds two or more blanks at positions
//   6 to its length - 1 takes exactly Width columns: every pass over such a line widens
//   it, whatever the paragraph indent, so it cannot be one that no pass widens;
// - the characters that come out, blanks and codes aside, are those that went in, in
//   order, except the tail of a piece that did not fit into 255 bytes;
// - Justify of every appended text, taken as a line, gives the line and the direction
//   that the plain rule of tests/formatter/reference_rules gives.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "orato/formatter/say_ob.h"
#include "orato/platform/machine.h"
#include "orato/platform/scripted_host.h"
#include "tests/formatter/reference_rules.h"
#include "tests/fuzz/expected_text.h"
#include "tests/fuzz/fuzz_bytes.h"

namespace orato::fuzz {
namespace {

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "formatter fuzz: %s\n", what);
  std::abort();
}

class Input : public FuzzBytes {
 public:
  using FuzzBytes::FuzzBytes;
  // A length byte, then that many bytes; a 0 brings the attribute byte after it, so that
  // the byte 0 only ever stands in whole codes.
  Text Piece() {
    const int n = Byte();
    Text t;
    for (int i = 0; i < n && !Empty(); ++i) {
      const std::uint8_t b = Byte();
      if (b != kMarker) {
        t += Text::Char(b);
      } else {
        ++i;  // the attribute byte counts in the length
        const Text code = Text::Char(kMarker) + Text::Char(Byte());
        if (t.Length() <= Text::kCapacity - 2) t += code;
      }
    }
    return t;
  }
};

class CheckedSayOb : public SayOb {
 public:
  CheckedSayOb(std::uint8_t indent, std::uint8_t width, bool justify, std::uint8_t attr,
               bool to_screen)
      : SayOb(0, 0, indent, width, justify, attr, attr), to_screen_(to_screen) {}

  void PutIndented(Text line) override {
    if (++lines_in_call_ > 2 * Text::kCapacity + 2) Fail("a call writes lines without end");
    // SayLn hands on the buffer itself; a line that differs from it was cut out of it.
    const bool cut = JustifyFlag() || !(line == Buf());
    const int width = Width() == 0 ? 1 : Width();
    if (cut && Columns(line) > width) Fail("a cut line is wider than Width");
    if (JustifyFlag() && BlanksBetween(line, 6, line.Length() - 1) >= 2 && Columns(line) != width)
      Fail("a justified line with two blanks is not exactly Width wide");
    out += NonBlankCharacters(line);
    if (to_screen_) SayOb::PutIndented(line);
  }

  void StartCall() { lines_in_call_ = 0; }
  int LinesInCall() const { return lines_in_call_; }

  // Justify of the text at the formatter's settings against the plain rule; the direction
  // is left as it was, so that the formatter's own lines do not depend on the check.
  void CheckJustify(const Text& text) {
    const bool forward = ForwardPass;
    bool want_forward = forward;
    const Text want = testing::ReferenceJustify(text, Width(), JustifyFlag(), want_forward);
    if (!(Justify(text) == want) || ForwardPass != want_forward)
      Fail("Justify differs from the plain rule");
    ForwardPass = forward;
  }

  std::string out;

 private:
  bool to_screen_;
  int lines_in_call_ = 0;
};

void CheckBuffer(const SayOb& f) {
  const Text& b = f.Buf();
  if (b.Empty()) return;
  const int last = b.Length();
  if (b.At(1) == kBlank || (b.At(last) == kBlank && !testing::IsCodeAttribute(b, last)))
    Fail("the buffer begins or ends with a blank");
}

// Appends through one of the four operations and notes what must come out of it.
void Append(CheckedSayOb& f, int op, Input& in, std::string& expected) {
  const Text text = in.Piece();
  f.CheckJustify(text);
  const std::uint8_t attr = op == 3 ? in.Byte() : 0;
  Text fed;  // what reaches the append step
  bool paragraph = false;
  switch (op) {
    case 0:
      fed = AfterNewMark(text);
      paragraph = StartsParagraph(fed);
      break;
    case 1:
      fed = text;
      break;
    case 2:
      fed = AfterNewMark(Indented(text));
      paragraph = StartsParagraph(fed);
      break;
    default:
      fed = AfterNewMark(Coloured(text, attr, f.Attr()));
      paragraph = StartsParagraph(fed);
      break;
  }
  // A paragraph ends the pending one first, so its text goes into an empty buffer.
  const Text buf = paragraph ? Text() : f.Buf();
  expected += NonBlankCharacters(fed.Copy(1, SurvivingBytes(buf, fed)));

  f.StartCall();
  switch (op) {
    case 0:
      f.Say(text);
      break;
    case 1: {
      const Text& pending = f.Buf();
      const bool fits = pending.Length() <= testing::ReferenceEffectiveWidth(pending, f.Width()) &&
                        text.View().find_first_not_of(' ') == std::string_view::npos;
      f.SayLn(text);
      if (!f.Buf().Empty()) Fail("SayLn leaves text pending");
      if (fits && f.LinesInCall() != 1) Fail("a paragraph end breaks its last line again");
      break;
    }
    case 2:
      f.SayPara(text);
      break;
    default:
      f.SayAttr(text, attr);
      break;
  }
  CheckBuffer(f);
}

}  // namespace
}  // namespace orato::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orato;
  using namespace orato::fuzz;
  Input in(data, size);
  const std::uint8_t width = in.Byte();
  const std::uint8_t indent = in.Byte();
  const std::uint8_t flags = in.Byte();
  const std::uint8_t attr = in.Byte();
  ForwardPass = (flags & 2) != 0;
  const bool to_screen = (flags & 4) != 0;
  if (to_screen) {
    // The screen's rows stay in memory rather than going to standard output.
    static platform::ScriptedHost quiet;
    platform::SetHost(&quiet);
    platform::ResetMachine();
  }
  CheckedSayOb f(indent, width, (flags & 1) != 0, attr, to_screen);

  std::string expected;
  while (!in.Empty()) {
    const int op = in.Byte() % 10;
    switch (op) {
      case 0:
      case 1:
      case 2:
      case 3:
        Append(f, op, in, expected);
        break;
      case 4:
        Append(f, 0, in, expected);  // Say, the common case, twice as often
        break;
      case 5:
        f.SetWidth(in.Byte());
        break;
      case 6:
        f.SetIndent(in.Byte());
        break;
      case 7:
        f.SetAttr(in.Byte());
        break;
      case 8:
        if (in.Byte() & 1) {
          f.JustOn();
        } else {
          f.JustOff();
        }
        break;
      default: {
        const std::uint8_t new_indent = in.Byte();
        const std::uint8_t new_width = in.Byte();
        const std::uint8_t new_attr = in.Byte();
        f.SetParams(new_indent, new_width, new_attr, (in.Byte() & 1) != 0);
        break;
      }
    }
  }
  f.StartCall();
  f.SayLn("");
  if (f.out != expected) Fail("the characters out are not those that went in");
  return 0;
}
