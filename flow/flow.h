// Flow: running text of any length, in UTF-8, broken into lines by Orato's rules (the same
// joins, breaks, paragraphs and justification as SayOb), measured in display columns, with
// inline style. It speaks SayOb's verbs:
//
//   orato::Flow out(std::cout, {.width = 60, .indent = 2, .justify = true});
//   out.Say("Running text, in pieces of any length, UTF-8,");
//   out.SayAttr("coloured", orato::Style::Fg(orato::Colour::kYellow));
//   out.SayLn("words included.");
//   out.SayPara("A new paragraph.");
//
// Each call's text is a piece; pieces are joined by one blank, two after . ! ? ; and :
// (SentenceSpacing), blanks inside a piece are kept, and a line ends at the last blank
// that stands within the width, so that a word that would end in the last column goes to
// the next line; a word wider than the line is cut (LongWords). Full lines are justified
// when asked; a paragraph's last line never is. Columns are those of grapheme clusters
// (East Asian wide characters and emoji two, combining marks none); a line may also end
// between two wide characters. Bytes that are not UTF-8 pass through, a column each. SGR
// sequences in the text change the style; other escape sequences pass through, taking no
// column. Lines carry no trailing blanks.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <utility>

#include "orato/flow/best_fit.h"
#include "orato/flow/justifier.h"
#include "orato/flow/line_breaker.h"
#include "orato/flow/line_sink.h"
#include "orato/flow/pending_line.h"
#include "orato/flow/style.h"
#include "orato/flow/terminal.h"

namespace orato {

enum class SentenceSpacing {
  kTwo,  // two blanks after a sentence end, always
  kOne,  // one blank between all words
  // Two only where the text had a sentence end followed by two blanks or by the end of
  // its piece (a caller that reads lines says each line as a piece).
  kKeep,
};

struct FlowOptions {
  std::size_t width = 70;            // columns of text in a line (0 counts as 1)
  std::size_t indent = 0;            // blanks in front of every line
  bool justify = false;              // full lines widened to the width
  std::size_t paragraph_indent = 5;  // blanks in front of a paragraph's first word
  SentenceSpacing sentence_spacing = SentenceSpacing::kTwo;
  // Blanks in front of a paragraph's first line and of its other lines, inside the width:
  // for lists and option tables. The text keeps at least a column: width - 1 at most.
  std::size_t first_line_indent = 0;
  std::size_t hanging_indent = 0;
  LongWords long_words = LongWords::kCut;
  Fit fit = Fit::kGreedy;  // how the breaks of a paragraph are chosen
  // A piece whose first run of five blanks begins at its first, second or third byte, or
  // that holds "@NEW" (which becomes the paragraph indent), starts a paragraph.
  bool markers = true;
  bool cjk_breaks = true;  // a line may end between two East Asian wide characters
  bool colour = true;      // styles written as SGR; off: plain text
  // Written in front of every line, after the indent and outside the width ("> ", "// ").
  std::string prefix = {};
};

class Flow {
 public:
  using Options = FlowOptions;
  using LineCallback = std::function<void(std::string_view)>;

  // Lines go to the stream, which must outlive the Flow.
  explicit Flow(std::ostream& out, Options options = {});
  // Lines go to the file, which stays open; WriteFailed tells of a short write.
  explicit Flow(std::FILE* out, Options options = {});
  // Each finished line goes to on_line, without its line feed.
  explicit Flow(LineCallback on_line, Options options = {});
  // Each finished line goes to sink, its line feed last; the sink is borrowed and must
  // outlive the Flow.
  explicit Flow(flow::LineSink& sink, Options options = {});
  // Ends the pending paragraph, so that nothing said is lost.
  ~Flow();
  Flow(const Flow&) = delete;
  Flow& operator=(const Flow&) = delete;

  // Appends text; with markers, a paragraph starts first if it begins with five blanks or
  // holds "@NEW".
  void Say(std::string_view text);
  // Appends text, then writes everything pending as the paragraph's last line, unjustified
  // (a blank line when nothing is pending).
  void SayLn(std::string_view text = {});
  // Ends the paragraph and starts one with text, its leading blanks replaced by the
  // paragraph indent. After SayLn this leaves a blank line between the two.
  void SayPara(std::string_view text);
  // Appends text to the last piece, without a join: a word too long to hold in memory said
  // in parts comes out as if said at once. Say when nothing is pending.
  void SayMore(std::string_view text);
  // Say of text in style; what follows is in the Flow's own style again.
  void SayAttr(std::string_view text, const Style& style);
  // Ends the pending paragraph, if any, and flushes the stream or file.
  void Flush();

  // The style of the text said from now on (plain at first).
  void SetStyle(const Style& style) noexcept {
    style_ = style;
    SetWordMost();
  }
  const Style& GetStyle() const noexcept { return style_; }
  // Settings apply to the lines written from now on. Indents too large to hold in memory
  // throw std::length_error, here and in the constructors, and change nothing.
  void SetOptions(Options options);
  // SetOptions with only the two indents changed, without the copy of every setting: for a
  // caller that sets them for most paragraphs.
  void SetIndents(std::size_t first_line_indent, std::size_t hanging_indent);
  const Options& GetOptions() const noexcept { return options_; }

  bool WriteFailed() const { return sink_->Failed(); }

 private:
  // Lines go to sink: the one in owned where the Flow made it, or, where owned is null,
  // one the caller owns.
  Flow(std::unique_ptr<flow::LineSink> owned, flow::LineSink* sink, Options options);

  // The two indents as the leads take them, inside the width; std::length_error where the
  // leads could not hold them with the indent and the prefix.
  std::pair<std::size_t, std::size_t> LeadBlanks(const Options& options,
                                                 std::size_t first_line_indent,
                                                 std::size_t hanging_indent) const;
  void SetLineWidths(std::size_t first, std::size_t hanging) noexcept;
  // maybe_word: the text may be a plain word, which takes the short way.
  void MarkedPiece(std::string_view text, const Style& style, int head, bool maybe_word);
  // A plain word as a piece in one step; false when its style needs the whole way.
  bool Word(std::string_view text, const Style& style);
  // The noinline ones are out of line so that a word's way saves no registers for them.
  // Say of text that is not a plain word in the tail style.
  [[gnu::noinline]] void SayPiece(std::string_view text);
  // Say of a text of kLeast to kMost bytes in the tail style, which may be a plain word.
  template <std::size_t kLeast, std::size_t kMost>
  [[gnu::noinline]] void SayWord(std::string_view text);
  // A plain word of kLeast to kMost bytes, where the caller has told its length apart.
  template <std::size_t kLeast = 0, std::size_t kMost = static_cast<std::size_t>(-1)>
  void AddWord(std::string_view text);
  [[gnu::noinline]] void AddWordMakingRoom(std::string_view text);
  [[gnu::noinline]] void BreakPastClassicWidth();
  void SetTailStyle(const Style& style) noexcept {
    tail_style_ = style;
    SetWordMost();
  }
  void SetWordMost() noexcept { word_most_ = style_ == tail_style_ ? kWordMost : 0; }
  void Piece(std::string_view text, const Style& style, std::size_t lead_blanks = 0,
             std::size_t mark = std::string_view::npos);
  // Piece without looking for the short way of a plain word.
  void WholePiece(std::string_view text, const Style& style, std::size_t lead_blanks = 0,
                  std::size_t mark = std::string_view::npos);
  // ascii: the text may be printable ASCII, not yet ruled out.
  void Content(std::string_view text, bool ascii = true);
  void Escape(const char*& p, const char* end);
  void CommitBlanks();
  void BreakFullLines(bool paragraph_ends);
  // BreakFullLines(false) at the end of text that may end inside a code point, which text
  // said next may finish: the lines are broken as if the text ended before it.
  void BreakLinesOfText() {
    const std::size_t unfinished = pending_.Unfinished();
    if (unfinished == 0) [[likely]] {
      BreakFullLines(false);
      return;
    }
    BreakFullLinesAside(unfinished);
  }
  // BreakFullLines(false) as if the last `unfinished` bytes (a code point cut short, or a
  // cluster a later part may make wide) were not yet said.
  [[gnu::noinline]] void BreakFullLinesAside(std::size_t unfinished);
  void WriteLine(const flow::Split& split, bool justify);
  void EndParagraph();
  std::size_t LineWidth() const noexcept;
  std::size_t JoinBlanks() const noexcept;

  Options options_;
  std::unique_ptr<flow::LineSink> owned_sink_;
  flow::LineSink* sink_;  // owned_sink_'s, or the caller's
  flow::GreedyBreaker greedy_;
  flow::BestFitBreaker best_;
  flow::BreakChooser* breaker_;
  flow::PendingLine pending_;
  flow::Justifier justifier_;
  std::string lead_first_;
  std::string lead_other_;
  std::string lead_empty_;
  std::string line_;

  Style style_;       // of the pieces said
  Style line_style_;  // in force where the pending text begins
  Style tail_style_;  // in force where it ends
  // The longest piece Say may take as a word: kWordMost where style_ == tail_style_, else
  // none; kept as either changes, so that a word of Say is told apart in one compare.
  static constexpr std::size_t kWordMost = 64;
  std::size_t word_most_ = kWordMost;
  bool open_ = false;                // a piece is pending, possibly an empty one
  bool forward_ = false;             // direction of the next justification pass
  std::size_t lines_ = 0;            // lines written of the paragraph
  std::size_t line_widths_[2] = {};  // of the first line and of the others
  std::size_t line_width_ = 0;       // of the next line, kept as lines_ changes
  std::size_t sentence_extra_ = 1;   // blanks after a sentence end, past the one
  std::size_t held_blanks_ = 0;      // blanks of the piece that nothing has followed yet
  bool piece_glyphs_ = false;        // the piece has characters
  unsigned char last_glyph_ = 0;     // its last character's last byte
  bool ends_sentence_ = false;       // the last piece ended a sentence
};

}  // namespace orato
