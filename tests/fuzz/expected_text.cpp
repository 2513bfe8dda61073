/*
 * Predicts, from plain byte rules, what the formatter fuzz target compares with the real output. A
 * piece is first shaped by the mark, indent or colour helpers, then SurvivingBytes tells how much
 * of it the buffer takes, and NonBlankCharacters reduces both sides to comparable characters.
 * Positions in a Text count from 1, those in a string_view from 0. The functions keep no state.
 */
#include "tests/fuzz/expected_text.h"

#include <algorithm>

#include "orato/console/screen_services.h"

namespace orato::fuzz {

std::string NonBlankCharacters(const Text& t) {
  std::string out;
  for (int i = 1; i <= t.Length(); ++i) {
    if (t.At(i) == kMarker) {
      // Skips the attribute byte too, which may equal a blank or a printable character. A marker
      // in last place just ends the loop.
      ++i;
    } else if (t.At(i) != kBlank) {
      out += static_cast<char>(t.At(i));
    }
  }
  return out;
}

int Columns(const Text& t) {
  int n = 0;
  for (int i = 1; i <= t.Length(); ++i) {
    if (t.At(i) == kMarker) {
      ++i;
    } else {
      ++n;
    }
  }
  return n;
}

// Unlike Columns, this counts an attribute byte of 0x20 as well.
int BlanksBetween(const Text& t, int first, int last) {
  int n = 0;
  for (int i = std::max(first, 1); i <= std::min(last, t.Length()); ++i) n += t.At(i) == kBlank;
  return n;
}

Text AfterNewMark(Text t) {
  const std::string_view v = t.View();
  // Capitals only decide whether to replace; the loop then takes the first match in any case.
  // "@new @NEW" thus loses its first mark and keeps the second.
  if (v.find("@NEW") == std::string_view::npos) return t;
  for (int p = 1; p + 3 <= t.Length(); ++p) {
    if (UpperCaseChar(t.At(p)) == '@' && UpperCaseChar(t.At(p + 1)) == 'N' &&
        UpperCaseChar(t.At(p + 2)) == 'E' && UpperCaseChar(t.At(p + 3)) == 'W') {
      std::string s(v);
      s.replace(static_cast<std::size_t>(p - 1), 4, "     ");
      return Text(std::string_view(s));  // cut to 255
    }
  }
  return t;
}

bool StartsParagraph(const Text& t) {
  const std::size_t at = t.View().find("     ");
  return at != std::string_view::npos && at <= 2;
}

Text Coloured(const Text& t, std::uint8_t attr, std::uint8_t back) {
  std::string s;
  s += static_cast<char>(kMarker);
  s += static_cast<char>(attr);
  s += t.View();
  s += static_cast<char>(kMarker);
  s += static_cast<char>(back);
  return Text(std::string_view(s));
}

Text Indented(const Text& t) {
  const std::string_view v = t.View();
  const std::size_t first = v.find_first_not_of(' ');
  std::string s = "     ";
  if (first != std::string_view::npos) s += v.substr(first);
  return Text(std::string_view(s));
}

// One trailing code is looked past, so "end." followed by a code still gives 2. A buffer holding
// nothing but a code gives 1.
int JoinBlanks(const Text& buf) {
  int k = buf.Length();
  if (k >= 2 && buf.At(k - 1) == kMarker) k -= 2;
  if (k < 1) return 1;
  return std::string_view(".!?;:").find(static_cast<char>(buf.At(k))) != std::string_view::npos ? 2
                                                                                                : 1;
}

int SurvivingBytes(const Text& buf, const Text& text) {
  // The piece is a code and the text, itself cut to 255; the join then keeps what fits.
  int piece = std::min(2 + text.Length(), 255);
  // With 200 bytes pending that end in "." and a text of 100, the piece of 102 is cut to 255 - 200
  // - 2 = 53, of which the code takes 2: 51 survive.
  if (!buf.Empty()) piece = std::min(piece, 255 - buf.Length() - JoinBlanks(buf));
  // A nearly full buffer makes the difference negative, which counts as nothing surviving.
  return std::clamp(piece - 2, 0, text.Length());
}

}  // namespace orato::fuzz
