#include "orato/platform/terminal/csi_sequence.h"

#include <gtest/gtest.h>

#include <string_view>

namespace orato::platform {
namespace {

// The body of a sequence collected byte by byte, ended by its last byte.
CsiSequence Read(CsiCollector& c, std::string_view body) {
  c.Start();
  for (std::size_t i = 0; i + 1 < body.size(); ++i) {
    EXPECT_TRUE(c.Collect(static_cast<std::uint8_t>(body[i]))) << body;
  }
  const auto final_byte = static_cast<std::uint8_t>(body.back());
  EXPECT_FALSE(c.Collect(final_byte));
  EXPECT_TRUE(IsCsiFinal(final_byte));
  return c.Finished(final_byte);
}

TEST(CsiSequenceTest, ParamReadsFieldsAndSubFields) {
  struct Case {
    const char* body;
    int field, sub, def, want;
  };
  const Case cases[] = {
      {"97;5u", 0, 0, -1, 97},
      {"97;5u", 1, 0, 1, 5},
      {"97;5u", 2, 0, 0, 0},       // absent
      {"97;5:3u", 1, 1, 1, 3},     // sub-field
      {"97;5:3u", 1, 2, 1, 1},     // absent sub-field
      {"97:65;2u", 0, 0, -1, 97},  // a sub-field does not join the field
      {"97:65;2u", 0, 1, -1, 65},
      {";5A", 0, 0, 1, 1},  // empty field
      {"1;;3A", 1, 0, 7, 7},
      {"1;;3A", 2, 0, 7, 3},
      {"1;2=3A", 1, 0, 9, 9},                // not a number
      {"99999999999~", 0, 0, -1, 99999999},  // stops growing
      {"~", 0, 0, -1, -1},
  };
  CsiCollector c;
  for (const Case& k : cases) {
    EXPECT_EQ(Read(c, k.body).Param(k.field, k.sub, k.def), k.want)
        << k.body << " field " << k.field << " sub " << k.sub;
  }
}

TEST(CsiSequenceTest, SplitsParametersIntermediatesAndMarker) {
  CsiCollector c;
  CsiSequence s = Read(c, "?1;2$p");
  EXPECT_EQ(s.params, "?1;2");
  EXPECT_EQ(s.intermediates, "$");
  EXPECT_EQ(s.final_byte, 'p');
  EXPECT_EQ(s.private_marker, '?');
  EXPECT_EQ(s.FieldCount(), 2);

  s = Read(c, "1;5A");
  EXPECT_EQ(s.private_marker, 0);
  EXPECT_EQ(s.Modifiers(1), 4);
  EXPECT_EQ(s.Modifiers(2), 0);
  EXPECT_EQ(Read(c, "A").FieldCount(), 0);
  // The marker is the sequence's first byte, not a later one.
  EXPECT_EQ(Read(c, " ?c").private_marker, 0);
}

TEST(CsiSequenceTest, StaysBoundedAndSaysSo) {
  CsiCollector c;
  c.Start();
  EXPECT_TRUE(c.empty());
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(c.Collect('1'));
  EXPECT_TRUE(c.overflow());
  EXPECT_FALSE(c.empty());
  EXPECT_EQ(c.params().size(), CsiCollector::kMaxBytes);
  EXPECT_FALSE(c.Collect(0x1B));  // breaks the sequence off
  EXPECT_FALSE(IsCsiFinal(0x1B));
  c.Start();
  EXPECT_FALSE(c.overflow());
  EXPECT_TRUE(c.empty());
}

}  // namespace
}  // namespace orato::platform
