// The extent of one terminal escape sequence in a line of input, so that the paragraph
// front-end can step over them (they take no columns) and --color=never can drop SGR.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace orato::fmt {

constexpr char kEsc = '\x1b';

struct EscapeSequence {
  std::size_t length = 0;  // bytes, the ESC included; a sequence cut short ends at the cut
  bool sgr = false;        // ESC [ digits ; : m, a style change
};

// The sequence that begins at text[0], which must be ESC. Forms: CSI (ESC [ ... final),
// the strings OSC, DCS, SOS, PM and APC (ended by BEL or ESC \), and ESC with
// intermediates and a final byte. A byte that cannot belong to the form ends it before
// that byte, so a broken sequence never swallows the text after it.
EscapeSequence ReadEscape(std::string_view text) noexcept;

// text without its SGR sequences, appended to out; every other byte is kept.
void AppendWithoutSgr(std::string_view text, std::string* out);

}  // namespace orato::fmt
