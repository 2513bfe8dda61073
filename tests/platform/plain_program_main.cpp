// A program as a new user first writes one: the library's ready-made formatter and no
// host of its own.
#include "orato/formatter/say_ob.h"

int main() {
  orato::StartFormatter();
  orato::Simon.SayLn("Plain lines from a plain program.");
  orato::Simon.Say("A word in");
  orato::Simon.SayAttr("yellow", 0x0E);
  orato::Simon.SayLn("and a box \xFE.");
}
