// The paragraphs of the front-end written by the Flow engine: each paragraph's text broken
// into lines within the width, its leads put in front, lines kept as they are written as
// they are.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "orato/flow/flow.h"
#include "orato/orato-fmt/output_buffer.h"
#include "orato/orato-fmt/paragraph_sink.h"
#include "orato/orato-fmt/word_spacing.h"

namespace orato::fmt {

struct FlowSinkSettings {
  std::size_t width = 70;  // the longest line, lead included
  std::size_t indent = 0;  // blanks in front of every formatted line, beyond the width
  bool justify = true;
  SentenceSpacing sentence_spacing = SentenceSpacing::kTwo;
  LongWords long_words = LongWords::kKeep;
  Fit fit = Fit::kGreedy;
  bool colour = true;  // the input's SGR kept; off: left out, here and in kept lines
};

class FlowSink final : public ParagraphSink, private flow::LineSink {
 public:
  FlowSink(const FlowSinkSettings& settings, OutputBuffer& out);

  void Begin(const ParagraphShape& shape) override;
  void Text(std::string_view text) override;
  std::optional<SentenceSpacing> Spacing() const override { return settings_.sentence_spacing; }
  void SpacedText(std::string_view text) override;
  void MoreText(std::string_view text) override;
  void End() override;
  void Verbatim(std::string_view line) override;

 private:
  // The engine's lines, written straight into the output with the leads put in.
  void Line(std::string_view line) override;
  // Most lines are written by the engine into the output itself.
  char* Room(std::size_t bytes) override;
  void Written(std::string_view line) override;
  // Whether the engine's line, the paragraph's first or not, goes out as it is: one that
  // begins with the lead, which is the engine's own blanks. A line the engine begins
  // otherwise, with no text or only escapes, begins with no blank.
  bool AsWritten(std::string_view line, bool first) const {
    const std::size_t lead = (first ? first_lead_ : rest_lead_).size();
    return as_engines_[first ? 0 : 1] && line.size() > lead + 1 && (lead == 0 || line[0] == ' ');
  }

  FlowSinkSettings settings_;
  OutputBuffer& out_;
  Flow flow_;
  std::string indent_;
  std::string_view first_lead_;  // the shape's views, which last until End
  std::string_view rest_lead_;
  std::size_t first_columns_ = 0;
  std::size_t rest_columns_ = 0;
  // The first and the later lines' leads are the blanks the engine writes in front of
  // them, with no indent before: its lines go out as they are.
  bool as_engines_[2] = {};
  std::size_t lines_ = 0;  // of the paragraph written
  WordSpacer spacer_;
  std::string kept_;
  std::string written_;  // a line written in place that goes the long way
};

}  // namespace orato::fmt
