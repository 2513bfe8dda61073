// What the paragraph front-end hands on: paragraphs whose lines carry a lead (the
// indentation, quote marks, comment leader or list marker that each output line begins
// with), their text line by line, and lines to be written as they are.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "orato/flow/flow.h"

namespace orato::fmt {

struct Lead {
  std::string_view text;    // written in front of the line, escape sequences left out
  std::size_t columns = 0;  // its display width
};

struct ParagraphShape {
  Lead first;  // the paragraph's first line
  Lead rest;   // every later line
};

class ParagraphSink {
 public:
  virtual ~ParagraphSink() = default;
  // A paragraph begins; the shape's views last until End.
  virtual void Begin(const ParagraphShape& shape) = 0;
  // One input line's text without its lead or line end: words to be reflowed, escape
  // sequences included.
  virtual void Text(std::string_view text) = 0;
  // The sentence spacing that the sink gives the text, if it respaces it: text already so
  // spaced then goes to SpacedText.
  virtual std::optional<SentenceSpacing> Spacing() const { return std::nullopt; }
  // Text whose blanks already stand as Spacing() wants them (no control byte, no blank at
  // either end, one blank between words or two after a sentence end as it says), so that
  // they need no second look.
  virtual void SpacedText(std::string_view text) { Text(text); }
  // More of the text before it, joined without a blank: a word too long for one part of a
  // long line goes on in several.
  virtual void MoreText(std::string_view text) = 0;
  virtual void End() = 0;
  // A line outside any paragraph (blank, a form feed, a line that -p does not take),
  // written as it is with a line end; trailing blanks already gone.
  virtual void Verbatim(std::string_view line) = 0;
};

}  // namespace orato::fmt
