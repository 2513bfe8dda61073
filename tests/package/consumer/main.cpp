// Formats running text onto standard output, justified, with one word in colour: once by
// the classic formatter and once by the Unicode engine.
#include <orato/flow/flow.h>
#include <orato/formatter/stream_say_ob.h>

#include <iostream>

int main() {
  orato::StreamSayOb out(std::cout, orato::AttrOutput::kAnsi);
  out.SetParams(/*indent=*/3, /*width=*/40, /*attr=*/0x07, /*justify=*/true);
  out.Say("Orato breaks running text into lines at an indent and a width,");
  out.Say("justifies them to the right margin and carries colour");
  out.SayAttr("inside", 0x0E);  // yellow on black
  out.SayLn("the text, so that single words stand out.");

  orato::Flow flow(std::cout, {.width = 40, .indent = 2, .justify = true});
  flow.Say("Flow does the same for UTF-8 text: café, naïve, 日本語,");
  flow.SayAttr("coloured", orato::Style::Fg(orato::Colour::kYellow));
  flow.SayLn("and measured in columns.");
  return std::cout.good() ? 0 : 1;
}
