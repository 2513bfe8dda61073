// The nine pages of the library's documentation, in the order RunDemo shows them.
// Pages 1 to 8 end with a key prompt and an empty screen; page 9 ends without one.
#pragma once

namespace orato {

void ShowPage1();  // what Orato is
void ShowPage2();  // how it works
void ShowPage3();  // sending formatted text to the screen
void ShowPage4();  // paragraphs
void ShowPage5();  // margins and attributes
void ShowPage6();  // justification
void ShowPage7();  // attributes and colour examples
void ShowPage8();  // AttrStr
void ShowPage9();  // conclusion and credits

}  // namespace orato
