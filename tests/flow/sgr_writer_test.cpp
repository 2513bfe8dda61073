// The style writer against the plain rule, code by code through the one SGR writer, for
// every set of attributes with inks of each kind on both sides.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "orato/flow/sgr_writer.h"
#include "orato/platform/sgr_sequence.h"

namespace orato::testing {
namespace {

// Builds the expected escape sequence for a style the slow way, one code at a time through
// platform::SgrWriter, and compares it byte for byte with what flow::WriteStyleSgr puts in a
// buffer. ReferenceSgr writes the reset, then the attributes, then both inks through
// AddReferenceInk. SampleInks supplies the inks, and the main test crosses them with each
// attribute set. The last test checks the plain style against a literal instead of the reference.
void AddReferenceInk(platform::SgrWriter& w, const Ink& ink, int offset) {
  switch (ink.kind) {
    case Ink::Kind::kDefault:
      return;
    case Ink::Kind::kPc:
      // The offset of 10 turns a foreground code into its background one: red goes from 31 to 41.
      w.Add(platform::SgrForeground(ink.a & 0x0F) + offset);
      return;
    case Ink::Kind::kIndex:
      w.Add(38 + offset);
      w.Add(5);
      w.Add(ink.a);
      return;
    case Ink::Kind::kRgb:
      w.AddRgb(38 + offset, ink.a, ink.g, ink.b);
      return;
  }
}

std::string ReferenceSgr(const Style& style) {
  char out[128];
  platform::SgrWriter w(out);
  w.Add(0);
  // Indexed by attribute bit, so the order must match Style::Attributes(): bit 5 gives code 7,
  // reverse, and bit 6 gives code 9, strike.
  const int codes[] = {1, 2, 3, 4, 5, 7, 9};
  for (int bit = 0; bit < 7; ++bit) {
    if ((style.Attributes() >> bit) & 1) w.Add(codes[bit]);
  }
  AddReferenceInk(w, style.Foreground(), 0);
  AddReferenceInk(w, style.Background(), 10);
  return std::string(out, w.Finish());
}

std::vector<Ink> SampleInks() {
  std::vector<Ink> inks = {
      Ink(),           Ink::Index(0),     Ink::Index(9),        Ink::Index(99),
      Ink::Index(255), Ink::Rgb(0, 0, 0), Ink::Rgb(1, 22, 255), Ink::Rgb(255, 255, 255)};
  for (int c = 0; c < 16; ++c) inks.push_back(Ink::Pc(Colour(c)));
  return inks;
}

TEST(SgrWriterTest, EveryStyleIsWrittenAsThePlainRuleWritesIt) {
  const std::vector<Ink> inks = SampleInks();
  const Style::Attribute all[] = {Style::kBold,  Style::kDim,     Style::kItalic, Style::kUnderline,
                                  Style::kBlink, Style::kReverse, Style::kStrike};
  // 128 attribute sets times 24 by 24 inks make 73,728 styles.
  for (int set = 0; set < 128; ++set) {
    Style attributes;
    for (int bit = 0; bit < 7; ++bit) {
      if ((set >> bit) & 1) attributes = attributes.With(all[bit]);
    }
    for (const Ink& fg : inks) {
      for (const Ink& bg : inks) {
        const Style style = attributes.WithFg(fg).WithBg(bg);
        char out[flow::kMaxStyleSgrBytes];
        const std::size_t n = flow::WriteStyleSgr(style, out);
        ASSERT_LE(n, flow::kMaxStyleSgrBytes);
        ASSERT_EQ(std::string(out, n), ReferenceSgr(style)) << "attributes " << set;
      }
    }
  }
}

TEST(SgrWriterTest, ThePlainStyleIsAReset) {
  char out[flow::kMaxStyleSgrBytes];
  EXPECT_EQ(std::string(out, flow::WriteStyleSgr(Style(), out)), "\x1b[0m");
}

}  // namespace
}  // namespace orato::testing
