// Pages 5 to 9: margins and attributes, justification, colour, AttrStr, and the end.
#include "orato/demo/build_tools.h"
#include "orato/demo/building_blocks.h"
#include "orato/demo/instances.h"
#include "orato/demo/pages.h"

namespace orato {
namespace {

// Room for a tool's name in a piece of 67 bytes: four bytes of attribute codes, and
// the semicolon where one is joined.
constexpr std::size_t kToolName = 63;
// A full name then fits exactly: 62 bytes of name, 4 of codes and 1 for the semicolon make 67.
constexpr std::size_t kJoinedToolName = 62;

}  // namespace

// Four paragraphs, all from Medium, the first of which describes the margins it is itself set in.
void ShowPage5() {
  Heading("How to set the margins and attributes:");

  // The numbers are Medium's own settings.
  SayPara(Medium, "This paragraph comes from an instance with an indent of 5 and a");
  // The figures follow from the settings: 5 + 70 - 1 = 74 is the last column, which leaves columns
  // 1 to 4 and 75 to 80 free. If Medium's indent or width changes in demo/instances.cpp, this
  // paragraph has to change with it.
  Say(Medium, "width of 70. The indent is the column where each line begins, so");
  Say(Medium, "these lines run from column 5 to column 74. On an 80-column");
  Say(Medium, "screen that leaves 4 free columns on the left and 6 on the right:");
  SayLn(Medium, "margins of about 5 columns on either side.");

  SayPara(Medium, "The best way to set margins and attributes is to declare a");
  SayAttr(Medium, "SayOb", NameAttr);
  Say(Medium, "of your own with every value given, so that it is ready before");
  Say(Medium, "the program starts; it can even be constinit. The three");
  SayLn(Medium, "instances of this demonstration are in demo/instances.cpp.");

  SayPara(Medium, "Once an instance is initialised,");
  Say(Medium, Call(Medium, "SetIndent (", "<Indent>"));
  Say(Medium, "moves its left margin to column");
  SayAttr(Medium, "<Indent>", ArgAttr);
  Say(Medium, "and");
  Say(Medium, Call(Medium, "SetWidth (", "<Width>"));
  Say(Medium, "sets its line width to");
  SayAttr(Medium, "<Width>", ArgAttr);
  Say(Medium, "columns. A change in the middle of a block may give an");
  SayLn(Medium, "unpredictable result, so make it between blocks.");

  SayPara(Medium, "The attribute, that is the colour, is set with");
  Say(Medium, Call(Medium, "SetAttr (", "<Attr>"));
  Say(Medium, "to");
  SayAttr(Medium, "<Attr>", ArgAttr);
  SayLn(Medium, "at any time; it applies to the text given after the call.");
  PageEnd(Medium);
}

// Shows justification by switching it off for the first paragraph, which Narrow writes, while the
// second, from Medium, stays justified.
void ShowPage6() {
  Heading("How to turn justification on and off:");

  // Must come before the paragraph's first piece, since lines are written as soon as the buffer
  // holds more than a width. Narrow's buffer is empty here: page 4 ended its paragraph with SayLn.
  Narrow.JustOff();
  SayPara(Narrow, "Justification is optional: you can turn it");
  SayAttr(Narrow, "on", StressAttr);
  Say(Narrow, "and");
  SayAttr(Narrow, "off", StressAttr);
  Say(Narrow, "with");
  // The operation is named without arguments, so its bare name is coloured with CallAttr and Call,
  // which would add a bracket, is not used.
  SayAttr(Narrow, "JustOn", CallAttr);
  Say(Narrow, "and");
  SayAttr(Narrow, "JustOff", CallAttr);
  Say(Narrow,
      "between paragraphs. When it is " + Span(Narrow, "off", StressAttr) + ", the lines are");
  Say(Narrow, "still broken out of the buffer at the width, but they are");
  SayAttr(Narrow, "not", StressAttr);
  SayLn(Narrow, "padded to the right margin, as this paragraph shows.");
  // Only after SayLn has written the last of the paragraph; earlier, the lines still to come would
  // be padded. Narrow is shared by the pages and keeps its settings, so the change is undone here.
  Narrow.JustOn();

  SayPara(Medium, "Indent, width, attribute and justification flag may all be given");
  Say(Medium, "at once with");
  // The four parameters are one placeholder to Call, so the commas between them are light cyan
  // too.
  Say(Medium, Call(Medium, "SetParams (", "<Indent, Width, Attr, JustifyFlag>"));
  Say(Medium, "but change the margins and the justification only between");
  Say(Medium, "paragraphs, while the buffer is empty. The attribute can change");
  SayLn(Medium, "at any time.");
  PageEnd(Medium);
}

// The examples give attributes as plain numbers. In a PC attribute the high hex digit is the
// background and the low one the text colour, so 0x4f is White (15) on Red (4).
void ShowPage7() {
  Heading("More about Attributes:");

  SayPara(Medium, "The");
  SayAttr(Medium, "SayOb", NameAttr);
  Say(Medium, "object does more than arrange the words: it writes them in");
  SayLn(Medium, "colour as well, in any attribute that the PC text screen knows.");

  SayPara(Medium, "Examples:");
  SayAttr(Medium, "Black on LightGray.", 0x70);
  // Two spans in one piece, the second with its own leading blank. That blank is written in 0x4e,
  // so the red background runs on without a break between the two examples.
  Say(Medium, Span(Medium, "White on Red", 0x4f) + Span(Medium, " Yellow on Red.", 0x4e));
  // The PC's blink bit is the top bit of the attribute, 0x80, so it can be added to a colour below
  // 0x80: with 0x0b it gives 0x8b, still one byte.
  SayAttr(Medium, "LightCyan + blinking.", BlinkBit + 0x0b);
  SayAttr(Medium, "Light Green on Green.", 0x2a);
  Say(Medium, Span(Medium, "Light Magenta.", 0x0d));
  // The colour changes inside the word Brown.
  Say(Medium, Span(Medium, " White on Brow", 0x6f) + Span(Medium, "n and Green", 0x2f));
  SayAttr(Medium, "Light Red + blinking on Magenta.", BlinkBit + 0x5c);
  SayLn(Medium, Span(Medium, "Or a restful Dark Gray, for tired eyes.", 0x08));

  SayPara(Medium, "There are two ways to give a piece of text its own attribute.");
  Say(Medium, "The easier one is");
  Say(Medium, Call(Medium, "SayAttr (", "<Text, Attr>"));
  Say(Medium, "whose two arguments are the");
  SayAttr(Medium, "Text", ArgAttr);
  Say(Medium, "to write and the");
  SayAttr(Medium, "Attr", ArgAttr);
  SayLn(Medium, "to write it in.");

  SayPara(Medium, "A call of");
  Say(Medium, Call(Medium, "SayAttr (", "<Text, Attr>"));
  Say(Medium, "works just like");
  Say(Medium, Call(Medium, "Say (", "<Text>"));
  Say(Medium, "except that it writes its own text in the given attribute and");
  Say(Medium, "leaves the paragraph's attribute alone. But");
  Say(Medium, Call(Medium, "SayAttr (", "<Text, Attr>"));
  Say(Medium, "also puts blanks around its text, so a word written with");
  Say(Medium, Call(Medium, "SayAttr (", "<Text, Attr>"));
  Say(Medium, "cannot touch a comma, just as two texts given to");
  Say(Medium, Call(Medium, "Say (", "<Text>"));
  SayLn(Medium, "never touch.");
  PageEnd(Medium);
}

// The title is put together from three pieces because one word of it is stressed. It comes from
// Wide, as Heading's line does, and so has the same margin and light green.
void ShowPage8() {
  Say(Wide, "The");
  SayAttr(Wide, "other", StressAttr);
  SayLn(Wide, "way to set the attribute (cont'd):");

  SayPara(Medium, "The other way is");
  Say(Medium, Call(Medium, "AttrStr (", "<Text, Attr>"));
  Say(Medium, "used inside the text given to");
  Say(Medium, Call(Medium, "Say (", "<Text>"));
  Say(Medium, "or");
  Say(Medium, Call(Medium, "SayLn (", "<Text>"));
  Say(Medium, "or");
  Say(Medium, Call(Medium, "SayPara (", "<Text>"));
  Say(Medium, "or even");
  // The full stop is joined to the template so that it touches the closing bracket; as a piece of
  // its own it would stand after a blank.
  SayLn(Medium, Call(Medium, "SayAttr (", "<Text, Attr>") + ".");

  SayPara(Medium, "The result of");
  Say(Medium, Call(Medium, "AttrStr (", "<Text, Attr>"));
  Say(Medium, "is its text with attribute codes embedded, so coloured texts");
  Say(Medium, "can be joined with + into one text, even inside a line or a word:");
  // White on seven backgrounds, every letter blinking.
  Say(Medium, Span(Medium, "S", BlinkBit + 0x4f) + Span(Medium, "P", BlinkBit + 0x6f) +
                  Span(Medium, "E", BlinkBit + 0x2f) + Span(Medium, "C", BlinkBit + 0x3f) +
                  Span(Medium, "T", BlinkBit + 0x1f) + Span(Medium, "R", BlinkBit + 0x5f) +
                  Span(Medium, "A", BlinkBit + 0x7f) + ".");
  Say(Medium, "To change the colour twice within one word, use");
  // Call colours its middle argument as a whole, so the inner "AttrStr (" and its bracket are
  // light cyan here, and only the outer operation and the last bracket are yellow.
  Say(Medium, Call(Medium, "Say (", "<Text + AttrStr (<text, attr>) + text>"));
  // The two changes of colour are the one into StressAttr before the r and the one back to
  // Medium's own after it. The three parts are joined with +, so the word stays whole.
  SayLn(Medium, "as in colou" + Span(Medium, "r", StressAttr) + "ful.");

  SayPara(Medium, "A word of caution: poorly chosen or too many colours confuse");
  Say(Medium, "the reader, or annoy them. This demonstration overdoes colour on");
  Say(Medium, "purpose, to show everything that a");
  SayAttr(Medium, "SayOb", NameAttr);
  SayLn(Medium, "can do.");

  // From here on Wide writes, so the template below is built with Wide and PageEnd gets Wide as
  // the last writer.
  SayPara(Wide, "To see how");
  Say(Wide, Call(Wide, "AttrStr (", "<Text, Attr>"));
  SayLn(Wide, "is best used, read demo/building_blocks.cpp, which all pages call.");
  PageEnd(Wide);
}

// Leaves its text on the screen: RunDemo follows it with the final prompt and the closing lines,
// so there is no PageEnd here.
void ShowPage9() {
  Heading("Conclusion:");

  SayPara(Medium, "Thank you for reading this far. Orato was written to make");
  Say(Medium, "formatted output as easy to write as");
  Say(Medium, Call(Medium, "std::puts (", "<text>"));
  Say(Medium, "makes plain lines. Your comments and suggestions are welcome.");
  Say(Medium, "Two descendants of SayOb, StreamSayOb and FileSayOb, already");
  SayLn(Medium, "send the lines to a C++ stream or a file instead of the screen.");

  SayPara(Medium, "This copy of Orato was compiled with");
  // The name is cut before Span adds its codes; cutting the coded text could lose the code that
  // returns to Medium's colour. The semicolon must touch the name, hence the joined span and the
  // smaller room.
  Say(Medium, Span(Medium, ToolName(BuiltWithCompiler(), kJoinedToolName), NameAttr) + ";");
  Say(Medium, "its build was set up by");
  // Nothing is joined to this name, so it may take the full 63 bytes and SayAttr can set the
  // blanks around it.
  SayAttr(Medium, ToolName(BuiltWithBuildTool(), kToolName), NameAttr);
  SayLn(Medium, "from the CMakeLists.txt files.");

  // Same margins and justification; only the colour changes.
  Narrow.SetParams(10, 60, 0x0a, true);
  // Narrow has no text pending when its settings change, so the new colour holds from the first
  // word of this paragraph.
  SayPara(Narrow, "Orato was made for the 80 x 25 screen of the DOS PC. Here it");
  SayLn(Narrow, "draws on an in-memory PC that your terminal shows.");

  SayPara(Narrow, "The tests check every page, cell by cell, against the");
  // Ends the paragraph and empties Narrow's buffer. RunDemo writes its closing lines straight to
  // the console, so words still held here would be missing above them.
  SayLn(Narrow, "golden screens in tests/demo/golden.");
}

}  // namespace orato
