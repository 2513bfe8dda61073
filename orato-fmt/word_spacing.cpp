#include "orato/orato-fmt/word_spacing.h"

#include "orato/flow/escape_reader.h"
#include "orato/textbuf/text_functions.h"

namespace orato::fmt {

namespace {

// What the engine takes for a blank; a form feed never reaches it, it is a line of its own.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\v' || c == '\r';
}

}  // namespace

void SpaceWords(std::string_view text, SentenceSpacing spacing, std::string* out) {
  out->clear();
  unsigned char last = 0;  // the last byte of text before the blanks, escapes skipped
  bool seen = false;       // a byte of text came before
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == flow::kEsc) {
      const std::size_t n = flow::ScanEscape(text.data() + i, text.data() + text.size()).length;
      out->append(text.substr(i, n));
      i += n;
      continue;
    }
    if (!IsBlank(c)) {
      out->push_back(c);
      last = static_cast<unsigned char>(c);
      seen = true;
      ++i;
      continue;
    }
    const std::size_t run_begin = i;
    while (i < text.size() && IsBlank(text[i])) ++i;
    if (!seen || i == text.size()) continue;  // no blanks at the piece's ends
    const bool wide_run = i - run_begin >= 2 || text[run_begin] == '\t';
    bool two = false;
    if (spacing != SentenceSpacing::kOne && EndsSentence(last)) {
      two = spacing == SentenceSpacing::kTwo || wide_run;
    }
    out->append(two ? 2 : 1, ' ');
  }
}

}  // namespace orato::fmt
