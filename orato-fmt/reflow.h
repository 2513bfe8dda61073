// Reflows input text through a formatter. Words are separated by blanks, tabs, carriage
// returns, vertical tabs and form feeds; paragraphs by lines that hold no word. SGR colour
// sequences become attribute codes; other escape sequences and bytes 0 go.
//
// The words are handed over in pieces as large as the formatter's 255-byte buffer allows,
// so it is fed about a line at a time and nothing is ever cut off. Inside a piece the
// words are joined by the formatter's own rule (two blanks after . ! ? ; : and one
// otherwise), and a colour change is a code in front of the word's first character or
// between two characters, so the lines break as if each word had been a piece of its own.
// A change between two words waits for the next word, so the blanks between keep the
// colour of the word before: a code after a word that ends at the margin would begin the
// next line, in front of the blanks. A word wider than the line goes over in parts of
// exactly the width, which the formatter then cuts apart just where it would have cut the
// whole word.
#pragma once

#include <cstddef>
#include <cstdint>

#include "orato-fmt/escape_filter.h"
#include "orato-fmt/piece_sink.h"
#include "orato/formatter/ansi_colour.h"
#include "orato/textbuf/text.h"

namespace orato::fmt {

// The widest line whose text is always kept whole: the buffer must hold a line's worth
// of pending text and a whole part of a long word beside it.
inline constexpr int kMaxWidth = 100;

class Reflow {
 public:
  // width: columns of text in a line, 1 to kMaxWidth. With paragraph_indent every
  // paragraph begins with the five-blank indent.
  Reflow(PieceSink& sink, int width, bool paragraph_indent) noexcept;

  // Any amount of one input; sequences and words may go on in the next call.
  void Take(const std::uint8_t* data, std::size_t size);
  // The end of one input: its last paragraph ends, its colours are forgotten.
  void EndInput();

  // How often a word could not be taken whole: the colour changes inside it were dropped,
  // or the line before it had to end early. Never for text without colours.
  long ColoursDropped() const noexcept { return colours_dropped_; }
  long LinesEndedEarly() const noexcept { return lines_ended_early_; }

 private:
  static constexpr int kIndentBlanks = 5;
  // A piece, the word being added to it, and room for block copies past its end.
  static constexpr int kPieceBytes = 1024;

  const std::uint8_t* AddChars(const std::uint8_t* p, const std::uint8_t* end);
  void StartWord();
  void EndWord();
  void FinishWord();
  void Overflow();
  void EndParagraph();
  void AddCode(std::uint8_t attr) {
    piece_[length_++] = SayOb::kMarker;
    piece_[length_++] = attr;
  }
  // The first count bytes of the piece, as a text.
  const Text& PieceText(int count);
  int WordColumns() const { return length_ - word_at_ - 2 * word_codes_; }

  PieceSink* sink_;
  int width_;
  bool paragraph_indent_;

  EscapeFilter escape_;
  std::uint8_t attr_ = kPlainAttr;  // the input's colour now
  bool line_has_word_ = false;

  bool open_ = false;    // a paragraph has words
  bool any_ = false;     // a paragraph has been written
  bool starts_ = false;  // the next piece is the paragraph's first

  std::uint8_t piece_[kPieceBytes];
  int length_ = 0;
  int limit_ = 0;                // the most the piece may hold when it is fed
  std::uint8_t piece_attr_ = 0;  // colour of its first character
  std::uint8_t end_attr_ = 0;    // colour after its last word
  std::uint8_t last_char_ = 0;   // its last character, which decides the next join

  int word_at_ = -1;  // start of the word being added, or -1 between words
  int join_at_ = -1;  // start of the blanks in front of it, or -1 when it comes first
  int word_codes_ = 0;
  std::uint8_t word_first_attr_ = 0;
  std::uint8_t word_last_attr_ = 0;
  std::uint8_t word_last_char_ = 0;

  Text text_;

  long colours_dropped_ = 0;
  long lines_ended_early_ = 0;
};

}  // namespace orato::fmt
