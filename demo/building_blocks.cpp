/*
 * Passes the script's pieces to a formatter, first showing each to a watcher if one is set. Say,
 * SayPara, SayLn and SayAttr make that detour through Watch; Span and Call only build coloured
 * text, which the watcher sees once it is handed to one of the four. Heading and PageEnd write
 * through SayLn.
 */
#include "orato/demo/building_blocks.h"

#include "orato/console/console_state.h"
#include "orato/console/screen_services.h"
#include "orato/demo/instances.h"

namespace orato {
namespace {

PieceWatcher watcher = nullptr;

void Watch(const SayOb& receiver, const Text& piece) {
  if (watcher != nullptr) watcher(receiver, piece);
}

}  // namespace

void WatchPieces(PieceWatcher w) {
  watcher = w;
}

void Say(SayOb& ob, const Text& piece) {
  Watch(ob, piece);
  ob.Say(piece);
}

void SayPara(SayOb& ob, const Text& piece) {
  Watch(ob, piece);
  ob.SayPara(piece);
}

void SayLn(SayOb& ob, const Text& piece) {
  Watch(ob, piece);
  ob.SayLn(piece);
}

void SayAttr(SayOb& ob, const Text& span, std::uint8_t attr) {
  // The watcher gets the coded text, while the formatter below gets the plain span and its
  // attribute.
  Watch(ob, ob.AttrStr(span, attr));
  ob.SayAttr(span, attr);
}

Text Span(const SayOb& receiver, const Text& span, std::uint8_t attr) {
  return receiver.AttrStr(span, attr);
}

Text Call(const SayOb& receiver, const Text& operation, const Text& placeholder) {
  return receiver.AttrStr(operation, CallAttr) + receiver.AttrStr(placeholder, ArgAttr) +
         receiver.AttrStr(")", CallAttr);
}

void Heading(const Text& text) {
  SayLn(Wide, text);
}

void PageEnd(SayOb& last) {
  // The pages have ended their last block with SayLn by now, so the buffer is empty and this adds
  // just the blank line.
  SayLn(last);
  PressAnyKey();
  ClearWindow();
}

}  // namespace orato
