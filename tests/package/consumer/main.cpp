// Formats running text onto standard output, justified, with one word in colour.
#include <orato/formatter/stream_say_ob.h>

#include <iostream>

int main() {
  orato::StreamSayOb out(std::cout, orato::AttrOutput::kAnsi);
  out.SetParams(/*indent=*/3, /*width=*/40, /*attr=*/0x07, /*justify=*/true);
  out.Say("Orato breaks running text into lines at an indent and a width,");
  out.Say("justifies them to the right margin and carries colour");
  out.SayAttr("inside", 0x0E);  // yellow on black
  out.SayLn("the text, so that single words stand out.");
  return std::cout.good() ? 0 : 1;
}
