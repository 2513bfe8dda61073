// The pieces every page is made of. Each piece of the script passes through one of
// these, so that a watcher (the tests) sees every piece as the formatter receives it.
#pragma once

#include <cstdint>

#include "orato/formatter/say_ob.h"
#include "orato/textbuf/text.h"

namespace orato {

// Called with each piece just before the formatter takes it; a SayAttr span is seen
// as the text with its codes that it becomes.
using PieceWatcher = void (*)(const SayOb& receiver, const Text& piece);
void WatchPieces(PieceWatcher watcher);

// A few words of a paragraph, broken at a word boundary.
void Say(SayOb& ob, const Text& piece);
// The first piece of a paragraph: a blank line before it, five blanks of indent.
void SayPara(SayOb& ob, const Text& piece);
// The last piece of a paragraph; with no text, a blank line.
void SayLn(SayOb& ob, const Text& piece = Text());
// A highlighted span standing between words: the formatter puts blanks round it.
void SayAttr(SayOb& ob, const Text& span, std::uint8_t attr);

// A highlighted span to be joined to the words or punctuation of its piece. The
// colour after it is that of `receiver`, which must be the instance that then gets
// the piece.
Text Span(const SayOb& receiver, const Text& span, std::uint8_t attr);
// The written form of a call: the operation text, as "Say (", and ")" in CallAttr,
// the placeholder between them in ArgAttr.
Text Call(const SayOb& receiver, const Text& operation, const Text& placeholder);

// One line at column 1 in light green.
void Heading(const Text& text);
// A blank line from the instance that wrote last, the centred key prompt, then an
// empty screen with the cursor at the top left.
void PageEnd(SayOb& last);

}  // namespace orato
