// The formatter end of the paragraph feeder: what it needs of a SayOb, beyond the calls
// every caller has, to hand over text without Say's paragraph rules.
#pragma once

#include <cstdint>

#include "formatter/say_ob.h"
#include "platform/text.h"

namespace orato::fmt {

class PieceSink {
 public:
  virtual ~PieceSink() = default;

  // Bytes waiting in the formatter's buffer.
  virtual int PendingBytes() const = 0;
  // Appends a piece that starts in attr; full lines are written.
  virtual void Feed(std::uint8_t attr, const Text& piece) = 0;
  // Appends a paragraph's last piece and writes the rest as its last line.
  virtual void FeedLast(std::uint8_t attr, const Text& piece) = 0;
  // Writes what is pending as a line of its own, adding nothing to it.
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
  void FeedLast(std::uint8_t attr, const Text& piece) override {
    this->SetAttr(attr);
    this->SayLn(piece);
  }
  void WritePending() override {
    this->PutIndented(this->buf_);
    this->buf_ = Text();
  }
  void BlankLine() override { this->SayLn(Text()); }
};

}  // namespace orato::fmt
