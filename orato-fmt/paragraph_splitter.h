// The paragraph front-end: input bytes in, in pieces of any size; paragraphs out to a
// ParagraphSink. A paragraph is a run of lines that share a leader, its first two lines'
// indentation kept (the crown margin) and every later line at the second's; a blank
// line, a line that is kept as it is, a change of leader or indentation, and a list item
// end it.
#pragma once

#include <string>
#include <string_view>

#include "orato/orato-fmt/line_scan.h"
#include "orato/orato-fmt/line_shape.h"
#include "orato/orato-fmt/paragraph_sink.h"

namespace orato::fmt {

enum class ParagraphMode {
  kCrown,      // the first two lines' indentation kept, the rest as the second's
  kTagged,     // the same, but a second line indented as the first starts a paragraph
  kSplitOnly,  // every line a paragraph of its own: long lines split, none joined
};

struct SplitRules {
  ParagraphMode mode = ParagraphMode::kCrown;
  std::string prefix;             // -p
  bool paragraph_indent = false;  // -P: first lines five blanks in from the rest
};

class ParagraphSplitter {
 public:
  // A line of long_line_bytes or more is handed on in parts, cut at blanks.
  ParagraphSplitter(SplitRules rules, ParagraphSink& sink,
                    std::size_t long_line_bytes = std::size_t{1} << 16);

  // The next bytes of the input; a line may run across pieces.
  void Take(std::string_view bytes);
  // The end of one input: its last line (with or without a line end) and its paragraph.
  void EndInput();

 private:
  enum class State { kNone, kHeld, kOpen };
  enum class LongLine {
    kNo,
    kParts,  // its text handed on as it comes
    kWhole,  // kept until its end all the same (a line kept as it is)
  };

  std::size_t TakeScannedLines(std::string_view bytes);
  void TakeLongWholeLine(std::string_view line);
  void TakeScannedLine(std::string_view line);
  void TakeLine(std::string_view line, bool form_feeds = true);
  void TakeOneLine(std::string_view line, bool scanned = false);
  void TakeBlankLine();
  void TakeLongLine();
  void EndLongLine();
  void SendLongPart(std::string_view part, bool in_word);
  void Place(const LineShape& line, bool whole);
  // Whether the line goes on in the open paragraph: the same leader, the indentation of
  // its second line, and no list marker.
  bool JoinsOpen(const LineShape& line) const {
    return state_ == State::kOpen && !line.list_item && line.key == key_ &&
           line.lead_columns == body_columns_;
  }
  void Hold(const LineShape& line);
  void BeginHeld(const LineShape* second);
  void Flush();
  // Inline, as it runs for every line and its call costs as much as its work.
  [[gnu::always_inline]] inline void SendText(const LineShape& line);

  SplitRules rules_;
  ShapeRules shape_rules_;
  ParagraphSink& sink_;
  std::size_t long_line_bytes_;
  bool sink_spaces_;  // the sink respaces the text: the scan looks for lines it need not
  LineScan scan_;
  std::string carry_;  // a line begun in an earlier piece
  LongLine long_line_ = LongLine::kNo;
  std::string long_escapes_;       // a long line's escapes from its lead, before its first part
  bool in_word_ = false;           // the last part ended inside a word, which the next goes on with
  std::size_t look_again_at_ = 0;  // carry_'s size from which to look for a cut in a word again
  bool in_c_comment_before_long_ = false;
  LineShape line_;
  bool in_c_comment_ = false;

  State state_ = State::kNone;
  bool after_break_ = true;  // the next paragraph follows a break (for -P with -s)
  // A first line waiting for its second: what its paragraph begins with.
  struct HeldLine {
    std::string lead;
    std::size_t lead_columns = 0;
    std::string hang;
    std::size_t hang_columns = 0;
    LeaderKey key;
    bool list_item = false;
    bool spaced = false;
    std::size_t blank_lead = LineShape::kNoBlankLead;
  };
  HeldLine held_;
  std::string held_text_;  // its escapes and text, copied
  LeaderKey key_;
  std::size_t body_columns_ = 0;  // the second line's lead, which later lines must match
  std::string first_lead_;        // the -P first lead, or a copy
  std::string rest_lead_;
  // The blank leads (LineShape::blank_lead) that the two hold, or kNoBlankLead.
  std::size_t first_blank_ = LineShape::kNoBlankLead;
  std::size_t rest_blank_ = LineShape::kNoBlankLead;
  std::string scratch_;
};

}  // namespace orato::fmt
