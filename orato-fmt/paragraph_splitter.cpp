#include "orato/orato-fmt/paragraph_splitter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

#include "orato/flow/escape_reader.h"

namespace orato::fmt {

namespace {

constexpr std::string_view kParagraphIndent = "     ";

std::string_view TrimEnd(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return line;
}

// The last blank or tab in text, or npos: a plain loop, where find_last_of calls memchr
// for every byte.
std::size_t LastBlank(std::string_view text) {
  for (std::size_t i = text.size(); i-- > 0;) {
    if (text[i] == ' ' || text[i] == '\t') return i;
  }
  return std::string_view::npos;
}

// Whether a word may be cut in front of this byte: it begins a character of the word.
bool BeginsCharacter(unsigned char c) {
  return c > ' ' && c != 0x7F && (c & 0xC0) != 0x80;
}

// Where a word that fills the first `limit` bytes of text may be cut: the last place
// within them between two characters of the word or before an escape sequence, never
// inside one, after the first byte and not inside "*/"; failing that, the first such place
// after them; 0 when there is none yet.
std::size_t WordCut(std::string_view text, std::size_t limit) {
  const char* const end = text.data() + text.size();
  std::size_t cut = 0;
  bool after_word = false;  // the byte before belongs to the word or ends an escape
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    const bool may_cut = i > 0 && after_word && text[i - 1] != '*';
    if (c == static_cast<unsigned char>(flow::kEsc)) {
      if (may_cut) cut = i;
      const flow::EscapeSpan e = flow::ScanEscape(text.data() + i, end);
      if (!e.complete && i + e.length >= text.size()) break;  // it may go on in the next read
      i += e.length;
      after_word = true;
    } else {
      if (may_cut && BeginsCharacter(c)) cut = i;
      after_word = c > ' ' && c != 0x7F;
      ++i;
    }
    if (cut != 0 && i >= limit) break;
  }
  return cut;
}

}  // namespace

ParagraphSplitter::ParagraphSplitter(SplitRules rules, ParagraphSink& sink,
                                     std::size_t long_line_bytes)
    : rules_(std::move(rules)),
      sink_(sink),
      long_line_bytes_(std::max<std::size_t>(long_line_bytes, 2)),
      sink_spaces_(sink.Spacing().has_value()),
      scan_(sink.Spacing().value_or(SentenceSpacing::kTwo)) {
  shape_rules_.prefix = rules_.prefix;
}

void ParagraphSplitter::Take(std::string_view bytes) {
  while (!bytes.empty()) {
    if (carry_.empty() && long_line_ == LongLine::kNo) {
      const std::size_t taken = TakeScannedLines(bytes);
      bytes.remove_prefix(taken);
      if (taken > 0) continue;
    }
    // A line begun in an earlier piece, or longer than a scan.
    const void* nl = std::memchr(bytes.data(), '\n', bytes.size());
    if (nl == nullptr) {
      carry_.append(bytes);
      TakeLongLine();
      return;
    }
    const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(nl) - bytes.data());
    if (long_line_ != LongLine::kNo || carry_.size() + n >= long_line_bytes_) {
      // Whether a line is long depends on its length alone, not on where reads end.
      carry_.append(bytes.substr(0, n));
      TakeLongLine();
      EndLongLine();
    } else if (carry_.empty()) {
      TakeLine(bytes.substr(0, n));
    } else {
      carry_.append(bytes.substr(0, n));
      TakeLine(carry_);
      carry_.clear();
    }
    bytes.remove_prefix(n + 1);
  }
}

void ParagraphSplitter::SendText(const LineShape& line) {
  if (line.spaced) {
    sink_.SpacedText(line.text);
    return;
  }
  if (line.escapes.empty()) {
    sink_.Text(line.text);
    return;
  }
  scratch_.assign(line.escapes).append(line.text);
  sink_.Text(scratch_);
}

// A line without control bytes, in the bytes of the last scan: most lines, which the scan
// found the indentation of. Inlined always into the scan's loop, which runs it for most.
[[gnu::always_inline]] inline void ParagraphSplitter::TakeScannedLine(std::string_view line) {
  while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
  if (line.empty() && shape_rules_.prefix.empty()) {
    TakeBlankLine();
    return;
  }
  if (!ReadIndentedLine(line, scan_.LeadingBlanks(line), shape_rules_, in_c_comment_, &line_)) {
    TakeOneLine(line, /*scanned=*/true);
    return;
  }
  line_.spaced = sink_spaces_ && scan_.Spaced(line_.text);
  if (JoinsOpen(line_)) {
    SendText(line_);  // the common case of Place, without its call
    return;
  }
  Place(line_, /*whole=*/true);
}

// The lines that end within one scan of bytes, found by it; gives the bytes they took.
std::size_t ParagraphSplitter::TakeScannedLines(std::string_view bytes) {
  scan_.Read(bytes);
  const std::string_view scanned = bytes.substr(0, scan_.Size());
  std::size_t start = 0;
  // In the line so far, besides its line end:
  bool controls = false;
  bool form_feeds = false;
  for (std::size_t w = 0; w < scan_.Words(); ++w) {
    for (std::uint64_t bits = scan_.Controls(w); bits != 0; bits &= bits - 1) {
      const std::size_t at = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
      if (scanned[at] != '\n') {
        controls = true;
        form_feeds |= scanned[at] == '\f';
        continue;
      }
      const std::string_view line = scanned.substr(start, at - start);
      if (line.size() >= long_line_bytes_) {
        TakeLongWholeLine(line);
      } else if (controls) {
        TakeLine(line, form_feeds);
      } else {
        TakeScannedLine(line);
      }
      start = at + 1;
      controls = form_feeds = false;
    }
  }
  return start;
}

// A long line read whole with its line end: it goes in parts all the same.
void ParagraphSplitter::TakeLongWholeLine(std::string_view line) {
  carry_.append(line);
  TakeLongLine();
  EndLongLine();
}

void ParagraphSplitter::EndInput() {
  if (long_line_ != LongLine::kNo) {
    EndLongLine();
  } else if (!carry_.empty()) {
    TakeLine(carry_);
    carry_.clear();
  }
  Flush();
  in_c_comment_ = false;
  after_break_ = true;
}

// A line of long_line_bytes_ or more goes on in parts cut at blanks, so that memory stays
// bounded by the longest word rather than the longest line. Its paragraph begins at once:
// it is not held for the line after it.
void ParagraphSplitter::TakeLongLine() {
  if (long_line_ == LongLine::kNo) {
    if (carry_.size() < long_line_bytes_) return;
    in_c_comment_before_long_ = in_c_comment_;
    // Its first long_line_bytes_ bytes decide, however many have come.
    const std::string_view head = std::string_view(carry_).substr(0, long_line_bytes_);
    ReadLineShape(head, shape_rules_, &in_c_comment_, &line_);
    // A line kept as it is, or a form feed early in one, is taken whole when it ends.
    if (line_.kind != LineKind::kText || head.find('\f') != std::string_view::npos) {
      long_line_ = LongLine::kWhole;
      return;
    }
    long_line_ = LongLine::kParts;
    Place(line_, /*whole=*/false);
    long_escapes_ = line_.escapes;
    carry_.erase(0, static_cast<std::size_t>(line_.text.data() - carry_.data()));
  }
  // A part ends at the last blank within long_line_bytes_; a longer word is cut between
  // its characters and goes on in the next part, so that no word is held whole here.
  while (long_line_ == LongLine::kParts && carry_.size() >= long_line_bytes_) {
    std::size_t cut = LastBlank(std::string_view(carry_).substr(0, long_line_bytes_));
    bool in_word = false;
    if (cut == std::string::npos || cut == 0) {
      // Only a long escape sequence leaves no place to cut: it is looked at again once
      // twice as much has come, so that the bytes are not searched over and over.
      if (carry_.size() < look_again_at_) return;
      cut = WordCut(carry_, long_line_bytes_);
      if (cut == 0) {
        look_again_at_ = 2 * carry_.size();
        return;
      }
      in_word = true;
    }
    look_again_at_ = 0;
    SendLongPart(std::string_view(carry_).substr(0, cut), in_word);
    carry_.erase(0, cut);
  }
}

void ParagraphSplitter::EndLongLine() {
  if (long_line_ == LongLine::kWhole) {
    long_line_ = LongLine::kNo;
    in_c_comment_ = in_c_comment_before_long_;
    TakeLine(carry_);
  } else if (long_line_ == LongLine::kParts) {
    // The cuts put off for a long escape sequence, made as if looked for at every read.
    look_again_at_ = 0;
    TakeLongLine();
    std::string_view rest = carry_;
    if (rest.ends_with('\r')) rest.remove_suffix(1);
    SendLongPart(rest, false);
    long_line_ = LongLine::kNo;
    if (rules_.mode == ParagraphMode::kSplitOnly) sink_.End();
  }
  carry_.clear();
  look_again_at_ = 0;
}

// One part of a long line; in_word: it ends inside a word, which the next part goes on
// with.
void ParagraphSplitter::SendLongPart(std::string_view part, bool in_word) {
  const bool goes_on = std::exchange(in_word_, in_word);
  if (!goes_on) {
    const std::size_t first = part.find_first_not_of(" \t");
    part.remove_prefix(first == part.npos ? part.size() : first);
  }
  part = TrimEnd(part);
  if (in_c_comment_ && part.find("*/") != part.npos) in_c_comment_ = false;
  if (part.empty() && long_escapes_.empty()) return;
  if (goes_on) {
    sink_.MoreText(part);
    return;
  }
  scratch_.assign(long_escapes_).append(part);
  long_escapes_.clear();
  // A lead's unfinished escape may end in a blank: gone, as a whole line's trailing blanks go.
  sink_.Text(TrimEnd(scratch_));
}

// form_feeds: the line may hold one.
void ParagraphSplitter::TakeLine(std::string_view line, bool form_feeds) {
  if (line.ends_with('\r')) line.remove_suffix(1);  // CRLF
  // A form feed is a page break: it stands on a line of its own, between paragraphs.
  for (std::size_t ff = form_feeds ? line.find('\f') : line.npos; ff != line.npos;
       ff = line.find('\f')) {
    if (!TrimEnd(line.substr(0, ff)).empty()) TakeOneLine(line.substr(0, ff));
    const std::size_t run_end = std::min(line.find_first_not_of('\f', ff), line.size());
    Flush();
    after_break_ = true;
    sink_.Verbatim(line.substr(ff, run_end - ff));
    line.remove_prefix(run_end);
    if (TrimEnd(line).empty()) return;
  }
  TakeOneLine(line);
}

// TakeOneLine of a blank line without -p, in one step.
void ParagraphSplitter::TakeBlankLine() {
  ReadBlankLine(&line_);
  Flush();
  after_break_ = true;
  sink_.Verbatim({});
}

// scanned: the line, without control bytes, lies in the bytes of the last scan.
void ParagraphSplitter::TakeOneLine(std::string_view line, bool scanned) {
  line = TrimEnd(line);
  ReadLineShape(line, shape_rules_, &in_c_comment_, &line_);
  if (line_.kind != LineKind::kText) {
    Flush();
    after_break_ = true;
    sink_.Verbatim(line_.kind == LineKind::kBlank ? std::string_view() : line);
    return;
  }
  line_.spaced = scanned && sink_spaces_ && line_.escapes.empty() && scan_.Spaced(line_.text);
  Place(line_, /*whole=*/true);
}

// Puts a line into a paragraph: the open one, or a new one. A whole line may wait for the
// next as the first of a paragraph; the start of a long line begins its paragraph at once.
void ParagraphSplitter::Place(const LineShape& line, bool whole) {
  if (rules_.mode == ParagraphMode::kSplitOnly) {
    const bool starts =
        after_break_ || line.list_item || line.key != key_ || line.lead_columns != body_columns_;
    key_ = line.key;
    body_columns_ = line.lead_columns;
    after_break_ = false;
    rest_lead_ = line.hang;
    first_lead_ = line.lead;
    rest_blank_ = first_blank_ = LineShape::kNoBlankLead;
    if (starts && rules_.paragraph_indent && !line.list_item) {
      first_lead_.assign(rest_lead_).append(kParagraphIndent);
    }
    sink_.Begin({{first_lead_, LeadColumns(first_lead_)}, {rest_lead_, line.hang_columns}});
    if (whole) {
      SendText(line);
      sink_.End();
    }
    return;
  }
  bool joins = false;
  if (state_ == State::kHeld) {
    const bool tag_alone = rules_.mode == ParagraphMode::kTagged && !held_.list_item &&
                           line.lead_columns == held_.lead_columns;
    joins = !line.list_item && line.key == held_.key && !tag_alone;
    if (joins) BeginHeld(&line);
  } else {
    joins = JoinsOpen(line);
  }
  if (joins) {
    if (whole) SendText(line);
    return;
  }
  Flush();
  Hold(line);
  if (!whole) {
    held_text_.clear();
    BeginHeld(nullptr);
  }
}

void ParagraphSplitter::Hold(const LineShape& line) {
  // The first lines of most paragraphs share their indentation: the strings then stay.
  if (line.blank_lead == LineShape::kNoBlankLead || line.blank_lead != held_.blank_lead) {
    held_.lead = line.lead;
    held_.hang = line.hang;
  }
  held_.lead_columns = line.lead_columns;
  held_.hang_columns = line.hang_columns;
  held_.key = line.key;
  held_.list_item = line.list_item;
  held_.spaced = line.spaced;
  held_.blank_lead = line.blank_lead;
  if (line.escapes.empty()) {
    held_text_.assign(line.text);
  } else {
    held_text_.assign(line.escapes).append(line.text);
  }
  state_ = State::kHeld;
}

// The paragraph of the held line begins; second is the line after it, or none.
void ParagraphSplitter::BeginHeld(const LineShape* second) {
  // The leads' columns are those their lines were read with.
  std::size_t rest_columns = 0;
  // Most paragraphs have the leads of blanks of the one before: the strings then stay.
  const auto keep = [](std::string& to, std::size_t& to_blank, const std::string& from,
                       std::size_t from_blank) {
    if (from_blank == LineShape::kNoBlankLead || from_blank != to_blank) to = from;
    to_blank = from_blank;
  };
  if (second != nullptr && !held_.list_item) {
    keep(rest_lead_, rest_blank_, second->lead, second->blank_lead);
    rest_columns = second->lead_columns;
    body_columns_ = second->lead_columns;
  } else {
    keep(rest_lead_, rest_blank_, held_.hang, held_.blank_lead);
    rest_columns = held_.hang_columns;
    body_columns_ = second != nullptr ? second->lead_columns : held_.hang_columns;
  }
  key_ = held_.key;
  std::size_t first_columns = held_.lead_columns;
  if (rules_.paragraph_indent && !held_.list_item) {
    first_lead_.assign(rest_lead_).append(kParagraphIndent);
    first_blank_ = LineShape::kNoBlankLead;
    first_columns = rest_columns + kParagraphIndent.size();
  } else {
    keep(first_lead_, first_blank_, held_.lead, held_.blank_lead);
  }
  sink_.Begin({{first_lead_, first_columns}, {rest_lead_, rest_columns}});
  if (held_.spaced) {
    sink_.SpacedText(held_text_);
  } else if (!held_text_.empty()) {
    sink_.Text(held_text_);
  }
  state_ = State::kOpen;
}

void ParagraphSplitter::Flush() {
  if (state_ == State::kHeld) BeginHeld(nullptr);
  if (state_ == State::kOpen) sink_.End();
  state_ = State::kNone;
}

}  // namespace orato::fmt
