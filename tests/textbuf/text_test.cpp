// The 255-byte text value: every operation cuts to 255 and treats positions outside
// the text as giving an empty or shorter result.
#include "orato/textbuf/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace orato {
namespace {

Text Of(const std::string& s) {
  return Text(std::string_view(s));
}

TEST(TextTest, ConstructionCutsAt255Bytes) {
  const std::string long_text(300, 'x');
  EXPECT_EQ(Of(long_text).Length(), 255);
  EXPECT_EQ(Text(long_text.c_str()).Length(), 255);
  // A count of 256 must be cut before it is stored in the length byte, where it would wrap to 0.
  EXPECT_EQ(Text(long_text.data(), 256).Length(), 255);
  const Text from_string = long_text;
  EXPECT_EQ(from_string.View(), std::string_view(long_text).substr(0, 255));
  // The length comes with the string here, so a zero byte is content; the constructor from a bare
  // const char* would stop at it.
  EXPECT_EQ(Text(std::string("a\0b", 3)).View(), std::string_view("a\0b", 3));
  const Text with_zero("a\0b", 3);
  EXPECT_EQ(with_zero.View(), std::string_view("a\0b", 3));
  EXPECT_EQ(Text::Char(0).View(), std::string_view("\0", 1));
}

TEST(TextTest, TheLastByteIsReadInAnyLengthAndIsZeroForTheEmptyText) {
  EXPECT_EQ(Text().LastByteOrZero(), 0);
  EXPECT_EQ(Of("a").LastByteOrZero(), 'a');
  // With the length at 255 the byte read is the last one of the 256-byte object.
  EXPECT_EQ(Of(std::string(255, 'x') + "y").LastByteOrZero(), 'x');
  Text t = Of("sentence.");
  EXPECT_EQ(t.LastByteOrZero(), '.');
  t.SetLength(3);  // the bytes past the length stay, but are not the last
  EXPECT_EQ(t.LastByteOrZero(), 'n');
  t.SetLength(0);
  EXPECT_EQ(t.LastByteOrZero(), 0);
}

TEST(TextTest, ConcatenationKeepsTheLeadingBytesThatFit) {
  struct Case {
    std::string left, right, want;
  };
  const Case cases[] = {
      {"abc", "de", "abcde"},
      {"", "", ""},
      {std::string(250, 'x'), "0123456789", std::string(250, 'x') + "01234"},
      {std::string(255, 'x'), "y", std::string(255, 'x')},
  };
  for (const Case& c : cases) EXPECT_EQ((Of(c.left) + Of(c.right)).Str(), c.want) << c.left;

  // A chain is cut at each step from the left: the third part gets only what is left.
  const Text chain = Of(std::string(200, 'a')) + Of(std::string(50, 'b')) + Of("cdefghij");
  // The first two parts take 250 bytes, which leaves room for five of the eight letters.
  EXPECT_EQ(chain.Str(), std::string(200, 'a') + std::string(50, 'b') + "cdefg");

  Text self = "abc";
  // The right side is the object being changed, so its length of 3 has to be read before the
  // length is updated.
  self += self;
  EXPECT_EQ(self.Str(), "abcabc");
}

TEST(TextTest, CopyOfARange) {
  struct Case {
    int start, count;
    const char* want;
  };
  // A start below 1 is moved to 1 without shortening the count, so -5 with count 2 still gives
  // "ab". Delete treats such positions differently.
  const Case cases[] = {
      {2, 3, "bcd"}, {1, 6, "abcdef"}, {0, 2, "ab"}, {-5, 2, "ab"},          {6, 5, "f"},
      {7, 1, ""},    {3, 0, ""},       {3, -1, ""},  {1, INT_MAX, "abcdef"},
  };
  const Text s = "abcdef";
  for (const Case& c : cases) EXPECT_EQ(s.Copy(c.start, c.count).View(), c.want) << c.start;
}

TEST(TextTest, InsertionAtAPosition) {
  struct Case {
    int p;
    const char* want;
  };
  const Case cases[] = {
      {3, "abXYcdef"}, {1, "XYabcdef"}, {0, "XYabcdef"},  {-9, "XYabcdef"},
      {6, "abcdeXYf"}, {7, "abcdefXY"}, {99, "abcdefXY"},
  };
  for (const Case& c : cases) {
    Text s = "abcdef";
    s.Insert("XY", c.p);
    EXPECT_EQ(s.View(), c.want) << c.p;
  }
  // Inserting at 251 leaves room for 255 - 250 = 5 bytes. The first five digits fill it, and
  // nothing of "abcde" remains.
  Text full = Of(std::string(250, 'x') + "abcde");
  full.Insert("0123456789", 251);
  EXPECT_EQ(full.Str(), std::string(250, 'x') + "01234") << "the part from p on is cut off";
}

TEST(TextTest, DeletionOfTheBytesThatExist) {
  struct Case {
    int p, count;
    const char* want;
  };
  // Positions below 1 use up the count although no bytes stand there: -3 with count 5 covers -3 to
  // 1, so only the first byte goes, and with count 2 it never reaches the text. The INT_MIN and
  // INT_MAX cases need arithmetic wider than int to come out right.
  const Case cases[] = {
      {2, 3, "aef"},     {1, 6, ""},       {5, 10, "abcd"},   {6, 1, "abcde"},
      {7, 1, "abcdef"},  {3, 0, "abcdef"}, {3, -2, "abcdef"}, {0, 2, "bcdef"},
      {-3, 2, "abcdef"}, {-3, 5, "bcdef"}, {2, INT_MAX, "a"}, {INT_MIN, INT_MAX, "abcdef"},
  };
  for (const Case& c : cases) {
    Text s = "abcdef";
    s.Delete(c.p, c.count);
    EXPECT_EQ(s.View(), c.want) << c.p << "," << c.count;
  }
}

TEST(TextTest, PositionSearch) {
  struct Case {
    const char* needle;
    const char* haystack;
    int want;
  };
  // "aab" in "aaab" matches two bytes at position 1 before failing, so the search must resume at
  // position 2 and not after the bytes already compared.
  const Case cases[] = {
      {"cd", "abcdef", 3}, {"aab", "aaab", 2}, {"x", "abc", 0}, {"abcd", "abc", 0},
      {"", "abc", 1},      {"", "", 0},        {"x", "", 0},    {"abc", "abc", 1},
      {"c", "abc", 3},     {"ab", "xaxab", 4},
  };
  for (const Case& c : cases) EXPECT_EQ(Pos(c.needle, c.haystack), c.want) << c.needle;
}

}  // namespace
}  // namespace orato
