// A changelog with bullets, straight from the ready-made formatter Simon: a program that
// starts no terminal host gets Simon's lines on standard output, one line for each screen
// line, in colour on a terminal.
//
// The idiom: the bullet goes into the screen at the left of the row the entry starts on
// (WriteAt), and Simon, indented past it, writes the entry's lines under one another.
#include <orato/console/screen_services.h>
#include <orato/formatter/say_ob.h>

namespace {

constexpr std::uint8_t kVersionAttr = 0x0E;  // Yellow on Black
constexpr std::uint8_t kTextAttr = 0x07;     // the screen's own LightGray on Black
constexpr char kBullet[] = "\x07";           // the PC's bullet glyph

void Version(const char* name) {
  orato::Simon.SetParams(/*indent=*/1, /*width=*/60, kVersionAttr, /*justify=*/false);
  orato::Simon.SayLn(name);
  orato::Simon.SetParams(/*indent=*/5, /*width=*/56, kTextAttr, /*justify=*/false);
}

void Entry(const char* text) {
  orato::WriteAt(kBullet, orato::CursorRow(), 3, kTextAttr);
  orato::Simon.SayLn(text);
}

}  // namespace

int main() {
  orato::StartFormatter();
  Version("1.1.0");
  Entry(
      "Lines written through Simon reach standard output when no terminal host is "
      "running.");
  Entry("Builds with clang as with g++.");
  Version("1.0.0");
  Entry(
      "First release: the formatter, its screen, and the demonstration that documents "
      "them on nine pages.");
  return 0;
}
