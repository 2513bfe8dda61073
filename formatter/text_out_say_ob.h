// A formatter whose lines go to a byte stream instead of the screen: the indent as blanks,
// the attribute codes dropped or written as ANSI SGR colour sequences, a line feed at the
// end. The descendants below say where the bytes go.
#pragma once

#include <cstddef>
#include <cstdint>

#include "orato/formatter/ansi_colour.h"
#include "orato/formatter/say_ob.h"
#include "orato/textbuf/text.h"

namespace orato {

enum class AttrOutput {
  kPlain,  // codes take no room and leave no trace
  kAnsi,   // SGR sequences, each line ending in the terminal's default colours
};

class TextOutSayOb : public SayOb {
 public:
  explicit TextOutSayOb(AttrOutput attr_output) noexcept : attr_output_(attr_output) {}

  AttrOutput Output() const noexcept { return attr_output_; }
  void SetOutput(AttrOutput attr_output) noexcept { attr_output_ = attr_output; }

  // Renders the whole line at once and hands it to Write. Codes set RunAttr as they pass,
  // so the next line starts in the colour this one ended in.
  void PutLine(Text text) override;
  // Indent - 1 blanks in front of the line's first character; a line without characters
  // gets none, so blank lines stay empty.
  void PutIndented(Text text) override;

 protected:
  // Indent blanks, every character preceded by at most one SGR sequence, the reset and the
  // line feed.
  static constexpr std::size_t kLineBytes =
      255 + Text::kCapacity * (kMaxSgrBytes + 1) + kSgrResetBytes + 1;
  // Room that RenderLine may write past the line, for copies in whole blocks.
  static constexpr std::size_t kRenderSlack = 16;

  // Receives each rendered line, line feed included.
  virtual void Write(const char* bytes, std::size_t count) = 0;

  // Renders a line as PutLine writes it into out, which has room for kLineBytes plus
  // kRenderSlack, and gives its length. Takes the pending indent and moves RunAttr on.
  std::size_t RenderLine(const Text& text, char* out) noexcept;

 private:
  AttrOutput attr_output_;
  int pending_indent_ = 0;
  char line_[kLineBytes + kRenderSlack];
};

}  // namespace orato
