#include "orato/orato-fmt/paragraph_splitter.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace orato::fmt {

namespace {

constexpr std::string_view kParagraphIndent = "     ";

std::string_view TrimEnd(std::string_view line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\t')) line.remove_suffix(1);
  return line;
}

}  // namespace

ParagraphSplitter::ParagraphSplitter(SplitRules rules, ParagraphSink& sink)
    : rules_(std::move(rules)), sink_(sink) {
  shape_rules_.prefix = rules_.prefix;
}

void ParagraphSplitter::Take(std::string_view bytes) {
  while (!bytes.empty()) {
    const void* nl = std::memchr(bytes.data(), '\n', bytes.size());
    if (nl == nullptr) {
      carry_.append(bytes);
      return;
    }
    const std::size_t n = static_cast<std::size_t>(static_cast<const char*>(nl) - bytes.data());
    if (carry_.empty()) {
      TakeLine(bytes.substr(0, n));
    } else {
      carry_.append(bytes.substr(0, n));
      TakeLine(carry_);
      carry_.clear();
    }
    bytes.remove_prefix(n + 1);
  }
}

void ParagraphSplitter::EndInput() {
  if (!carry_.empty()) {
    TakeLine(carry_);
    carry_.clear();
  }
  Flush();
  in_c_comment_ = false;
  after_break_ = true;
}

void ParagraphSplitter::TakeLine(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);  // CRLF
  // A form feed is a page break: it stands on a line of its own, between paragraphs.
  for (std::size_t ff = line.find('\f'); ff != line.npos; ff = line.find('\f')) {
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

void ParagraphSplitter::TakeOneLine(std::string_view line) {
  line = TrimEnd(line);
  ReadLineShape(line, shape_rules_, &in_c_comment_, &line_);
  if (line_.kind != LineKind::kText) {
    Flush();
    after_break_ = true;
    sink_.Verbatim(line_.kind == LineKind::kBlank ? std::string_view() : line);
    return;
  }
  if (rules_.mode == ParagraphMode::kSplitOnly) {
    const bool starts =
        after_break_ || line_.list_item || line_.key != key_ || line_.lead_columns != body_columns_;
    key_ = line_.key;
    body_columns_ = line_.lead_columns;
    after_break_ = false;
    rest_lead_ = line_.hang;
    first_lead_ = line_.lead;
    if (starts && rules_.paragraph_indent && !line_.list_item) {
      first_lead_.assign(rest_lead_).append(kParagraphIndent);
    }
    sink_.Begin({{first_lead_, LeadColumns(first_lead_)}, {rest_lead_, line_.hang_columns}});
    SendText(line_);
    sink_.End();
    return;
  }
  switch (state_) {
    case State::kNone:
      Hold(line_);
      break;
    case State::kHeld: {
      const bool tag_alone = rules_.mode == ParagraphMode::kTagged && !held_.list_item &&
                             line_.lead_columns == held_.lead_columns;
      if (line_.list_item || line_.key != held_.key || tag_alone) {
        Flush();
        Hold(line_);
      } else {
        BeginHeld(&line_);
        SendText(line_);
      }
      break;
    }
    case State::kOpen:
      if (!line_.list_item && line_.key == key_ && line_.lead_columns == body_columns_) {
        SendText(line_);
      } else {
        Flush();
        Hold(line_);
      }
      break;
  }
}

void ParagraphSplitter::Hold(const LineShape& line) {
  held_ = line;
  held_text_.assign(line.escapes).append(line.text);
  state_ = State::kHeld;
}

// The paragraph of the held line begins; second is the line after it, or none.
void ParagraphSplitter::BeginHeld(const LineShape* second) {
  if (second != nullptr && !held_.list_item) {
    rest_lead_ = second->lead;
    body_columns_ = second->lead_columns;
  } else {
    rest_lead_ = held_.hang;
    body_columns_ = second != nullptr ? second->lead_columns : held_.hang_columns;
  }
  key_ = held_.key;
  if (rules_.paragraph_indent && !held_.list_item) {
    first_lead_.assign(rest_lead_).append(kParagraphIndent);
  } else {
    first_lead_ = held_.lead;
  }
  sink_.Begin({{first_lead_, LeadColumns(first_lead_)}, {rest_lead_, LeadColumns(rest_lead_)}});
  sink_.Text(held_text_);
  state_ = State::kOpen;
}

void ParagraphSplitter::Flush() {
  if (state_ == State::kHeld) BeginHeld(nullptr);
  if (state_ == State::kOpen) sink_.End();
  state_ = State::kNone;
}

void ParagraphSplitter::SendText(const LineShape& line) {
  if (line.escapes.empty()) {
    sink_.Text(line.text);
    return;
  }
  scratch_.assign(line.escapes).append(line.text);
  sink_.Text(scratch_);
}

}  // namespace orato::fmt
