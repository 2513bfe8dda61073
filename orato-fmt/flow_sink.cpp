#include "orato/orato-fmt/flow_sink.h"

#include <algorithm>

#include "orato/flow/escape_reader.h"

namespace orato::fmt {

namespace {

// text without its SGR sequences, appended to out; every other byte is kept.
void AppendWithoutSgr(std::string_view text, std::string* out) {
  const char* const end = text.data() + text.size();
  std::size_t from = 0;
  for (std::size_t at = text.find(flow::kEsc); at != std::string_view::npos;
       at = text.find(flow::kEsc, at)) {
    const flow::EscapeSpan e = flow::ScanEscape(text.data() + at, end);
    if (e.sgr) {
      out->append(text.substr(from, at - from));
      from = at + e.length;
    }
    at += e.length;
  }
  out->append(text.substr(from));
}

// Whether a lead is the blanks that the engine leaves for it: then a line goes out as the
// engine wrote it.
bool OnlyBlanks(std::string_view lead, std::size_t columns) {
  return lead.size() == columns && lead.find_first_not_of(' ') == std::string_view::npos;
}

FlowOptions EngineOptions(const FlowSinkSettings& s) {
  FlowOptions o;
  o.width = s.width;
  o.justify = s.justify;
  o.sentence_spacing = s.sentence_spacing;
  o.long_words = s.long_words;
  o.fit = s.fit;
  o.markers = false;  // "@NEW" and five blanks are the user's text here
  o.colour = s.colour;
  return o;
}

}  // namespace

FlowSink::FlowSink(const FlowSinkSettings& settings, OutputBuffer& out)
    : settings_(settings),
      out_(out),
      flow_(static_cast<flow::LineSink&>(*this), EngineOptions(settings)),
      indent_(settings.indent, ' ') {}

void FlowSink::Begin(const ParagraphShape& shape) {
  // The engine leaves room for the leads with blanks, which Line replaces by them.
  first_lead_ = shape.first.text;
  rest_lead_ = shape.rest.text;
  first_columns_ = shape.first.columns;
  rest_columns_ = shape.rest.columns;
  lines_ = 0;
  // Most paragraphs have the leads of the one before: the engine's settings stay.
  const FlowOptions& options = flow_.GetOptions();
  if (options.first_line_indent != first_columns_ || options.hanging_indent != rest_columns_) {
    flow_.SetIndents(first_columns_, rest_columns_);
  }
  // The engine leaves a column for the text: a deeper indent is not all its own blanks.
  const std::size_t inside = std::max<std::size_t>(settings_.width, 1) - 1;
  as_engines_[0] =
      indent_.empty() && OnlyBlanks(first_lead_, first_columns_) && first_columns_ <= inside;
  as_engines_[1] =
      indent_.empty() && OnlyBlanks(rest_lead_, rest_columns_) && rest_columns_ <= inside;
}

void FlowSink::Text(std::string_view text) {
  flow_.Say(spacer_.Space(text, settings_.sentence_spacing));
}

void FlowSink::SpacedText(std::string_view text) {
  flow_.Say(text);
}

void FlowSink::MoreText(std::string_view text) {
  flow_.SayMore(spacer_.Space(text, settings_.sentence_spacing));
}

void FlowSink::End() {
  flow_.Flush();
}

void FlowSink::Verbatim(std::string_view line) {
  if (settings_.colour) {
    out_.Append(line);
  } else {
    kept_.clear();
    AppendWithoutSgr(line, &kept_);
    out_.Append(kept_);
  }
  out_.Append("\n");
}

char* FlowSink::Room(std::size_t bytes) {
  // Where a line may go out as the engine writes it, it is written in place.
  return as_engines_[lines_ == 0 ? 0 : 1] ? out_.Room(bytes) : nullptr;
}

void FlowSink::Written(std::string_view line) {
  if (AsWritten(line, lines_ == 0)) {
    ++lines_;
    out_.Commit(line.size());
    return;
  }
  // Line writes where the room was: it takes a copy.
  written_.assign(line);
  Line(written_);
}

void FlowSink::Line(std::string_view line) {
  const bool first = lines_++ == 0;
  const std::string_view lead = first ? first_lead_ : rest_lead_;
  // Most lines: the engine's blanks are the lead itself, and the line goes out as it is.
  if (AsWritten(line, first)) {
    out_.Append(line);
    return;
  }
  line.remove_suffix(1);  // the line feed
  const std::size_t room = std::min(first ? first_columns_ : rest_columns_, line.size());
  std::size_t blanks = 0;
  while (blanks < room && line[blanks] == ' ') ++blanks;
  line.remove_prefix(blanks);
  std::string_view front = lead;
  if (line.empty()) {
    // A line without characters: no trailing blanks from the lead either.
    while (!front.empty() && (front.back() == ' ' || front.back() == '\t')) front.remove_suffix(1);
  }
  if (!front.empty() || !line.empty()) out_.Append(indent_);
  out_.Append(front);
  out_.Append(line);
  out_.Append("\n");
}

}  // namespace orato::fmt
