// SayOb, the formatter: takes running text one piece at a time, breaks it into lines of
// a width at an indent, optionally justifies them, and writes them run by run in the
// colours that travel inside the text as attribute codes (a marker byte 0, then the
// attribute). Lines leave only through PutIndented and PutLine, which a descendant may
// replace to send them elsewhere.
#pragma once

#include <cstdint>

#include "orato/textbuf/text.h"
#include "orato/textbuf/text_line.h"

namespace orato {

struct CodeCount;

class SayOb : public TextLine {
 public:
  // First byte of an attribute code; the attribute byte follows it.
  static constexpr std::uint8_t kMarker = 0;

  // Init: the defaults of InitDefaults.
  SayOb() noexcept;
  // Every value given and the buffer empty, so that an object can be constant-initialised.
  constexpr SayOb(std::uint8_t tag1, std::uint8_t tag2, std::uint8_t indent, std::uint8_t width,
                  bool justify, std::uint8_t attr, std::uint8_t run_attr) noexcept
      : TextLine(tag1, tag2),
        indent_(indent),
        width_(width),
        justify_(justify),
        attr_(attr),
        run_attr_(run_attr) {}
  // Descendants may be owned and deleted through a SayOb pointer.
  constexpr virtual ~SayOb() = default;
  constexpr SayOb(const SayOb&) = default;
  constexpr SayOb& operator=(const SayOb&) = default;

  // Empty buffer, indent 5, width 70, justification on, both attributes CurrentAttr.
  // Leaves the object's type, and so its output operations, alone.
  void InitDefaults() noexcept;

  // Writes one finished line at the cursor, each run in the attribute of the code before
  // it, and ends the line. The rest after each code goes through PutLine again. A marker
  // that ends the text, cut off from its attribute byte, leaves RunAttr as it is.
  virtual void PutLine(Text text);
  // Moves the cursor to column Indent of its row (0 or off the screen: stays), then PutLine.
  virtual void PutIndented(Text text);

  constexpr std::uint8_t Indent() const noexcept { return indent_; }
  constexpr std::uint8_t Width() const noexcept { return width_; }
  constexpr bool JustifyFlag() const noexcept { return justify_; }
  constexpr std::uint8_t Attr() const noexcept { return attr_; }
  constexpr std::uint8_t RunAttr() const noexcept { return run_attr_; }

  // The setters store their value and nothing else: pending text keeps its codes. A width
  // of 0 is taken as 1 wherever lines are measured.
  void SetIndent(std::uint8_t indent) noexcept { indent_ = indent; }
  void SetWidth(std::uint8_t width) noexcept { width_ = width; }
  void SetAttr(std::uint8_t attr) noexcept { attr_ = attr; }
  void SetParams(std::uint8_t indent, std::uint8_t width, std::uint8_t attr,
                 bool justify) noexcept {
    SetIndent(indent);
    SetWidth(width);
    SetAttr(attr);
    justify_ = justify;
  }
  void JustOn() noexcept { justify_ = true; }
  void JustOff() noexcept { justify_ = false; }

  // TextLine's ReplaceIn, which can move codes without changing the buffer's length.
  void ReplaceIn(Text find, Text repl) noexcept {
    TextLine::ReplaceIn(find, repl);
    ForgetCount();
  }

  // Text switched to attr and, after it, back to the current Attr; cut to 255 bytes.
  [[nodiscard]] Text AttrStr(const Text& text, std::uint8_t attr) const noexcept;

  // Appends text; a paragraph starts first if it begins with five blanks (behind a code,
  // too) or holds the mark "@NEW", which becomes the five blanks.
  void Say(const Text& text);
  // Appends text, then writes everything pending as the paragraph's last line, unjustified.
  void SayLn(const Text& text);
  // Starts a paragraph with text, its leading blanks replaced by the five-blank indent.
  void SayPara(const Text& text);
  // Say of text in attribute attr, then back to the current Attr.
  void SayAttr(const Text& text, std::uint8_t attr);

 protected:
  // The number of bytes of text that fill Width columns, codes counting as none.
  std::uint8_t EffectiveWidth(const Text& text) const noexcept;
  // Appends one piece and writes every line that has become full.
  void FeedText(const Text& text);
  // The two halves of FeedText: appending the piece after its join blanks, and writing the
  // lines that are full.
  void Join(const Text& text);
  void Flush();
  // Takes the first line, of at most e bytes, out of the buffer, justified.
  Text CutLine(std::uint8_t e);
  // Widens a line to the full width by spreading blanks, when justification is on. A line
  // that no pass can widen (fewer than two blanks to work with) comes back as it is.
  Text Justify(Text line) noexcept;

  // Justify of the length bytes at from, which do not lie in `to`, into `to`. width is
  // their effective width where the caller knows it, or negative.
  void JustifyInto(const std::uint8_t* from, int length, int width, Text& to) noexcept;

  std::uint8_t indent_ = 0;
  std::uint8_t width_ = 0;
  bool justify_ = false;
  std::uint8_t attr_ = 0;
  std::uint8_t run_attr_ = 0;

 private:
  // The effective width of the buffer, counted on as pieces join it rather than anew for
  // each. The count holds while the buffer is as the formatter left it (counted_length_
  // bytes) at the Width it was made for, and has then looked at every byte it can; it is
  // made anew otherwise.
  std::uint8_t BufferWidth() noexcept;
  bool CountHolds(int length) const noexcept {
    return length == counted_length_ && counted_width_ == width_;
  }
  void ForgetCount() noexcept { counted_length_ = -1; }
  CodeCount Counted() const noexcept;
  // Counts the buffer on from where a count that holds for its first bytes stopped, or
  // anew.
  void CountBuffer(bool on) noexcept;
  // CountBuffer(false) of what is left after a line, mostly a word or two: one look at
  // its markers where it is a block or less.
  void CountRest() noexcept;
  // Keeps count as the count of the whole buffer.
  void KeepCount(const CodeCount& count) noexcept;
  // CutLine; counted says that the buffer's count is fresh and made for e.
  Text CutFirstLine(std::uint8_t e, bool counted);
  // The effective width of the buffer's first n bytes, taken from its fresh count, or -1
  // where the count cannot tell.
  int CountedWidthBefore(int n) const noexcept;
  // Say of any piece; Say itself takes the common word at once, through JoinWord.
  void SayPiece(const Text& text);
  enum class WordJoin : std::uint8_t { kNotJoined, kJoined, kFull };
  WordJoin JoinWord(const Text& text) noexcept;
  // SayLn of nothing, out of the way of the paths that take one word after another.
  [[gnu::cold]] void EndParagraph();
  // Say and Join of a copy of the text: of the buffer itself, or to replace the mark.
  void SayCopyOf(const Text& text);
  void JoinCopyOf(const Text& text);
  // Join of a piece that is not the buffer, codes saying whether it holds any, inline
  // where pieces come in turn; gives whether the buffer is counted to its end, and so
  // holds no full line. Flush's test of that.
  bool JoinPiece(const Text& text, bool codes);
  void FlushIfFull();
  // Join of a piece that does not fit whole, after join blanks; gives what JoinPiece does.
  bool JoinCut(const Text& text, int join);
  // Flush once the buffer may be wider than its effective width.
  void FlushLines();

  // The count (a CodeCount of formatter/effective_width.h) and what it holds for.
  std::uint8_t counted_width_ = 0;
  std::int16_t counted_limit_ = 1;
  std::uint8_t counted_next_ = 0;
  std::int16_t counted_length_ = -1;  // none
  // The join blanks of the next piece where the last word to join told them (JoinWord),
  // or none where a paragraph's end has just emptied the buffer.
  static constexpr std::uint8_t kJoinUnknown = 0xFF;
  std::uint8_t counted_join_ = kJoinUnknown;
};

// Direction of the next justification pass, shared by every formatter of a thread: false
// is right to left. Every pass flips it. One per thread, so that formatters on different
// threads neither race nor depend on one another.
extern constinit thread_local bool ForwardPass;

// The library's ready-made formatter.
extern SayOb Simon;

// The library's start-up: constructs Simon with Init. Runs after the console has set
// CurrentAttr, which Simon takes for both of its attributes.
void StartFormatter() noexcept;

}  // namespace orato
