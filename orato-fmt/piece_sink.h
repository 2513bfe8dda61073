// The formatter end of the paragraph feeder: what it needs of a SayOb, beyond the calls
// every caller has, to hand over text without Say's paragraph rules.
#pragma once

#include <cstdint>

#include "orato/formatter/say_ob.h"
#include "orato/textbuf/text.h"

namespace orato::fmt {

class PieceSink {
 public:
  virtual ~PieceSink() = default;

  // Bytes waiting in the formatter's buffer.
  virtual int PendingBytes() const = 0;
  // Appends a piece that starts in attr; full lines are written.
  virtual void Feed(std::uint8_t attr, const Text& piece) = 0;
  // Appends a paragraph's last piece and writes the rest as its last line, unjustified.
  virtual void FeedLast(std::uint8_t attr, const Text& piece) = 0;
  // Writes what is pending, full lines first, the rest as a line of its own.
  virtual void WritePending() = 0;
  // A line with no characters.
  virtual void BlankLine() = 0;
};

// Any formatter descendant, Base, as a PieceSink.
template <class Base>
class FeedableSayOb final : public Base, public PieceSink {
 public:
  using Base::Base;

  int PendingBytes() const override { return this->Buf().Length(); }
  void Feed(std::uint8_t attr, const Text& piece) override {
    this->SetAttr(attr);
    this->FeedText(piece);
  }
  // SayLn of the piece, but a buffer still wider than the line after the formatter's flush
  // (whose end is measured with the codes of the line that just left) is cut once more.
  void FeedLast(std::uint8_t attr, const Text& piece) override {
    this->SetAttr(attr);
    this->FeedText(piece);
    WritePending();
  }
  void WritePending() override {
    for (;;) {
      const std::uint8_t e = this->EffectiveWidth(this->buf_);
      if (this->buf_.Length() <= e) break;
      this->PutIndented(this->CutLine(e));
    }
    this->PutIndented(this->buf_);
    this->buf_.SetLength(0);
  }
  void BlankLine() override {
    static constexpr Text kNothing;
    this->SayLn(kNothing);
  }
};

}  // namespace orato::fmt
