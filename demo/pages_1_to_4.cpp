// Pages 1 to 4: what the library is, how it works, writing text and paragraphs.
#include "orato/demo/building_blocks.h"
#include "orato/demo/instances.h"
#include "orato/demo/pages.h"

namespace orato {

// One block from Wide, then two paragraphs from Medium. Each ends with SayLn, so no text is left
// in a buffer when the next one starts.
void ShowPage1() {
  // Straight below the opening lines: no blank line, no indent.
  Say(Wide, "These nine pages are the manual of " + Span(Wide, "Orato", NameAttr) + ".");
  Say(Wide, "At the same time they show what");
  // Nothing has to touch the name here, so SayAttr with its blanks will do. The first sentence
  // joins a Span instead, because its full stop must follow the name directly.
  SayAttr(Wide, "Orato", NameAttr);
  Say(Wide, "does for the output of a program: all their text, the key prompts");
  // Wide has to be flushed before Medium writes: each instance keeps its own buffer, and words
  // left in this one would reach the screen after Medium's, or not in this block at all.
  SayLn(Wide, "aside, is written through the library itself.");

  // Medium is named twice because the span ends by going back to the colour of the instance it is
  // given; with Wide there, the words after the name would turn light green.
  SayPara(Medium, Span(Medium, "Orato", NameAttr));
  Say(Medium, "is a small C++ library that turns running text into tidy");
  Say(Medium, "paragraphs on the PC text screen, indented and justified.");
  SayAttr(Medium, "Orato", NameAttr);
  Say(Medium,
      "declares the object type " + Span(Medium, "SayOb", NameAttr) + ", the formatter, and a");
  Say(Medium, "ready-made instance of it called " + Span(Medium, "Simon", ArgAttr) + ".");
  SayAttr(Medium, "Simon", ArgAttr);
  Say(Medium, "is set up by StartFormatter(), which a program calls once at");
  Say(Medium, "start-up. All it has to write to reach both is");
  SayAttr(Medium, "#include <orato/formatter/say_ob.h>", CallAttr);
  SayLn(Medium, "at its top.");

  SayPara(Medium, "You can use " + Span(Medium, "Simon", ArgAttr) + ", or declare");
  SayAttr(Medium, "SayOb", NameAttr);
  Say(Medium, "instances of your own, each with its own margins and attributes.");
  Say(Medium, "Either way you get formatted");
  SayAttr(Medium, "(and optionally justified)", StressAttr);
  Say(Medium, "blocks of text as easily as you write lines with");
  // Becomes "std::puts (<text>)" in one piece: the brackets and the name in yellow, the
  // placeholder in light cyan, with no blanks added between the parts.
  Say(Medium, Call(Medium, "std::puts (", "<text>"));
  Say(Medium, "and in");
  // Six spans of one letter joined with + make a single word. Six calls of SayAttr would put
  // blanks between the letters.
  Say(Medium, Span(Medium, "C", 0x0c) + Span(Medium, "O", 0x0e) + Span(Medium, "L", 0x0a) +
                  Span(Medium, "O", 0x0b) + Span(Medium, "R", 0x09) + Span(Medium, "S", 0x0d));
  SayLn(Medium, "that pick out a single word or a whole block.");
  PageEnd(Medium);
}

// Two paragraphs from Medium and a closing note from Wide, which is why PageEnd is given Wide
// here.
void ShowPage2() {
  Heading("How it works:");

  SayPara(Medium, "A");
  SayAttr(Medium, "SayOb", NameAttr);
  Say(Medium, "object works with a single text buffer. Each call such as");
  Say(Medium, Call(Medium, "Simon.Say (", "<text to output>"));
  Say(Medium, "appends its text at the end of that buffer, and the calls of");
  Say(Medium, Call(Medium, "Say (", "<text to output>"));
  SayLn(Medium, "that follow go on filling it, one after the other.");

  SayPara(Medium, "As soon as the buffer holds more than one line's width, the");
  SayAttr(Medium, "SayOb", NameAttr);
  Say(Medium, "writes lines from it until what remains is shorter than the");
  Say(Medium, "width. Usually some text is left over, so the last piece of a");
  Say(Medium, "block goes to");
  Say(Medium, Call(Medium, "SayLn (", "<text to output>"));
  SayLn(Medium, "instead, which writes out the rest.");
  // The SayLn before this has emptied the buffer, so this one writes a blank line. It is needed
  // because the note below starts with Say, which, unlike SayPara, puts no blank line in front.
  SayLn(Medium);

  // Say instead of SayPara keeps the note free of the five blanks of indent, so it begins at
  // Wide's left margin.
  Say(Wide, "To see how these pages are made, read the source of this");
  SayLn(Wide, "demonstration: demo/pages_1_to_4.cpp and demo/pages_5_to_9.cpp.");
  PageEnd(Wide);
}

// Four paragraphs from Medium. The pieces carry no blanks at their ends, since the formatter
// itself puts in the one or two that belong between two texts.
void ShowPage3() {
  Heading("How to send formatted text to the screen:");

  SayPara(Medium, "The simplest way to write formatted text is");
  Say(Medium, Call(Medium, "Say (", "<text>"));
  Say(Medium, "where");
  SayAttr(Medium, "<text>", ArgAttr);
  SayLn(Medium, "is the text to write, a string literal or any orato::Text.");

  SayPara(Medium, "Each further call of");
  Say(Medium, Call(Medium, "Say (", "<text>"));
  Say(Medium, "appends its text to the line buffer. The formatter puts one");
  Say(Medium, "blank between two texts, or two when the first ends with a full");
  SayLn(Medium, "stop, colon, semicolon, exclamation mark or question mark.");

  SayPara(Medium, "Whenever the buffer holds more than a line,");
  SayAttr(Medium, "Simon", ArgAttr);
  Say(Medium, "or any other instance writes the full lines at once and keeps");
  SayLn(Medium, "the rest for the calls to come.");

  SayPara(Medium, "To end a paragraph, give its last text to");
  Say(Medium, Call(Medium, "SayLn (", "<text>"));
  Say(Medium, "instead.");
  // The piece before ends with a full stop, so by the rule given earlier on this page two blanks
  // come before this call template, where most pieces get one.
  Say(Medium, Call(Medium, "SayLn (", "<text>"));
  Say(Medium, "appends its text just as");
  Say(Medium, Call(Medium, "Say (", "<text>"));
  Say(Medium, "does and writes the lines that are full; then it writes what is");
  Say(Medium, "left as the last line and empties the buffer. In other words,");
  Say(Medium, Call(Medium, "SayLn (", "<text>"));
  SayLn(Medium, "always flushes.");
  PageEnd(Medium);
}

// Medium, Narrow and Medium again take turns, one paragraph each, to set the middle one inset. The
// change of instance is made only after SayLn has written out the paragraph before.
void ShowPage4() {
  Heading("How to start a new paragraph:");

  SayPara(Medium, "A new paragraph is started with");
  Say(Medium, Call(Medium, "SayPara (", "<text>"));
  Say(Medium, "which indents it by five blanks and begins it with");
  SayAttr(Medium, "<text>", ArgAttr);
  Say(Medium, "as its first words. The calls of");
  Say(Medium, Call(Medium, "Say (", "<text>"));
  SayLn(Medium, "that follow continue the paragraph.");

  SayPara(Narrow, "You never need to call");
  // The templates in this paragraph name Narrow, so that the words after them return to its light
  // grey and not to Medium's light blue.
  Say(Narrow, Call(Narrow, "SayLn (", "<text>"));
  Say(Narrow, "right before a");
  Say(Narrow, Call(Narrow, "SayPara (", "<text>"));
  Say(Narrow, "call, since that ends the paragraph before by itself. Call");
  Say(Narrow, Call(Narrow, "SayLn (", "<text>"));
  Say(Narrow, "first only to get a blank line:");
  Say(Narrow, Call(Narrow, "SayLn (", "<text>"));
  Say(Narrow, "followed by");
  Say(Narrow, Call(Narrow, "SayPara (", "<text>"));
  SayLn(Narrow, "leaves one blank line between the two paragraphs.");

  SayPara(Medium, "There is one");
  SayAttr(Medium, "other", StressAttr);
  Say(Medium, "way to start a paragraph: a text that begins with");
  SayAttr(Medium, "five blank spaces", StressAttr);
  Say(Medium, "starts one, just as");
  Say(Medium, Call(Medium, "SayPara (", "<text>"));
  Say(Medium, "does.");
  // The brackets must touch ^I, so the span is joined into the piece; SayAttr would set it off
  // with blanks on both sides.
  SayLn(Medium,
        "A tab character (" + Span(Medium, "^I", ArgAttr) + ") is not taken for an indent.");
  PageEnd(Medium);
}

}  // namespace orato
