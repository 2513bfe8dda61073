// The scan that finds lines and their spacing held to the passes it stands in for: the
// control bytes and the leading blanks a byte at a time, and WordSpacer for which texts it
// may leave alone; then the splitter, which hands such texts on as SpacedText.
#include "orato/orato-fmt/line_scan.h"

#include <gtest/gtest.h>

#include <array>
#include <random>
#include <string>
#include <vector>

#include "orato/orato-fmt/paragraph_splitter.h"
#include "orato/orato-fmt/word_spacing.h"

namespace orato::fmt {
namespace {

constexpr std::array kSpacings = {SentenceSpacing::kTwo, SentenceSpacing::kOne,
                                  SentenceSpacing::kKeep};

// Words, sentence ends, runs of blanks, controls and UTF-8, over 64-byte words and the
// end of a scan.
std::string Generated(std::mt19937& random, std::size_t length) {
  static constexpr std::array<std::string_view, 16> kPieces = {
      "a", "word", "x.y", ".",   "!",  "?",  ";",       ":",
      " ", " ",    "  ",  "   ", "\n", "\t", "\x1b[1m", "\xc3\xa9"};
  std::string text;
  while (text.size() < length) text += kPieces[random() % kPieces.size()];
  return text;
}

TEST(LineScan, FindsTheControlsAndTheTextsWordSpacerLeavesAlone) {
  std::mt19937 random(1224);
  WordSpacer spacer;
  for (int round = 0; round < 300; ++round) {
    const std::string bytes = Generated(random, random() % 3 == 0 ? LineScan::kBytes + 100 : 200);
    for (const SentenceSpacing spacing : kSpacings) {
      LineScan scan(spacing);
      scan.Read(bytes);
      ASSERT_EQ(scan.Size(), std::min(bytes.size(), LineScan::kBytes));
      std::vector<std::uint64_t> controls((scan.Size() + 63) / 64);
      for (std::size_t i = 0; i < scan.Size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) < 0x20)
          controls[i / 64] |= std::uint64_t{1} << i % 64;
      }
      ASSERT_EQ(scan.Words(), controls.size());
      for (std::size_t w = 0; w < controls.size(); ++w) ASSERT_EQ(scan.Controls(w), controls[w]);
      // Every stretch without controls that begins and ends with text, as the splitter asks.
      for (int k = 0; k < 200; ++k) {
        std::size_t from = random() % scan.Size();
        std::size_t to = from + 1 + random() % 150;
        to = std::min(to, scan.Size());
        for (std::size_t i = from; i < to; ++i) {
          if (static_cast<unsigned char>(bytes[i]) < 0x20) to = i;
        }
        const std::string_view stretch = std::string_view(bytes).substr(from, to - from);
        ASSERT_EQ(scan.LeadingBlanks(stretch),
                  std::min(stretch.find_first_not_of(' '), stretch.size()));
        while (from < to && bytes[from] == ' ') ++from;
        while (to > from && bytes[to - 1] == ' ') --to;
        if (from == to) continue;
        const std::string_view text = std::string_view(bytes).substr(from, to - from);
        const bool left_alone = spacer.Space(text, spacing) == text;
        // Exact where the text's words of 64 bytes hold no control but line feeds; never
        // spaced where WordSpacer would change it.
        bool other_controls = false;
        for (std::size_t i = (from + 1) / 64 * 64; i < std::min(scan.Size(), (to + 63) / 64 * 64);
             ++i) {
          other_controls |= static_cast<unsigned char>(bytes[i]) < 0x20 && bytes[i] != '\n';
        }
        if (!other_controls || !left_alone) {
          ASSERT_EQ(scan.Spaced(text), left_alone)
              << "spacing " << static_cast<int>(spacing) << " of \"" << text << "\"";
        }
      }
    }
  }
}

// Writes "{text}" for Text and "<text>" for SpacedText, as a sink that spaces as told.
class SpacingSink final : public ParagraphSink {
 public:
  explicit SpacingSink(SentenceSpacing spacing) : spacing_(spacing) {}
  void Begin(const ParagraphShape&) override {}
  void Text(std::string_view text) override { out += "{" + std::string(text) + "}"; }
  std::optional<SentenceSpacing> Spacing() const override { return spacing_; }
  void SpacedText(std::string_view text) override { out += "<" + std::string(text) + ">"; }
  void MoreText(std::string_view text) override { out += "+" + std::string(text); }
  void End() override { out += "\n"; }
  void Verbatim(std::string_view line) override { out += "=" + std::string(line) + "\n"; }

  std::string out;

 private:
  SentenceSpacing spacing_;
};

TEST(LineScan, TheSplitterHandsOnSpacedLinesAsTheyAre) {
  struct Case {
    SentenceSpacing spacing;
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {SentenceSpacing::kTwo, "one two.  three\nfour. five\n", "<one two.  three>{four. five}\n"},
      {SentenceSpacing::kOne, "one two.  three\nfour. five\n", "{one two.  three}<four. five>\n"},
      {SentenceSpacing::kKeep, "ab. c\nab.  c\nab  c\n", "<ab. c><ab.  c>{ab  c}\n"},
      // Indentation and a list marker are the lead; a tab, a carriage return or an escape
      // sequence, the long way.
      {SentenceSpacing::kTwo, "  - item one\n    goes on\n", "<item one><goes on>\n"},
      {SentenceSpacing::kTwo, "a\tb\nc\r\n\x1b[1md\n", "{a\tb}{c}{\x1b[1md}\n"},
      {SentenceSpacing::kTwo, "last line", "{last line}\n"},
  };
  for (const Case& c : cases) {
    SpacingSink sink(c.spacing);
    ParagraphSplitter splitter({}, sink);
    splitter.Take(c.input);
    splitter.EndInput();
    EXPECT_EQ(sink.out, c.expected) << c.input;
  }
}

}  // namespace
}  // namespace orato::fmt
