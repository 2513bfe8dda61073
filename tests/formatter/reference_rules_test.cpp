// Justify against the plain rule of tests/formatter/reference_rules: the same line and
// the same direction after it, for lines of every shape that the buffer can give and
// some that it cannot: indents at 1 to 3 and behind codes, runs of blanks that grow into
// an indent, codes that passes push out of the width, codes whose attribute is a blank
// or a marker, a marker cut off at the end, lines that take many passes or none. And the
// effective width and the cut of a line out of the buffer, on the same kind of text; and
// the lines of running text, justified as the plain rule justifies the same lines unjustified,
// and cut where the plain rules cut them, piece after piece, whatever the width does between.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "orato/formatter/effective_width.h"

#include "tests/formatter/formatter_fixture.h"
#include "tests/formatter/reference_rules.h"

namespace orato::testing {
namespace {

class LineMaker {
 public:
  explicit LineMaker(std::uint32_t seed) : rng_(seed) {}

  int Below(int n) { return static_cast<int>(rng_() % static_cast<unsigned>(n)); }

  Text Line() {
    Text t;
    switch (Below(6)) {
      case 0:
        Blanks(t, 1 + Below(7));
        break;
      case 1:
        AddCode(t);
        Blanks(t, 5);
        break;
      case 2:
        AddCode(t);
        Blanks(t, Below(8));
        break;
      case 3:
        Word(t, 1 + Below(2));
        Blanks(t, 1 + Below(4));
        break;
      default:
        break;
    }
    const int length = Below(4) == 0 ? Below(256) : 20 + Below(70);
    const int blank_weight = 1 + Below(12);          // from long words to blanks everywhere
    const int code_weight = Below(3) == 0 ? 12 : 2;  // now and then a code at every word
    while (t.Length() < length) {
      const int pick = Below(40);
      if (pick < code_weight) {
        AddCode(t);
      } else if (pick < code_weight + blank_weight) {
        Blanks(t, Below(5) == 0 ? 2 + Below(4) : 1);
      } else {
        Word(t, 1 + Below(9));
      }
    }
    t.SetLength(length < t.Length() ? length : t.Length());
    if (Below(20) == 0 && t.Length() < Text::kCapacity) t += Text::Char(SayOb::kMarker);
    return t;
  }

  // Near the line's columns mostly, so that passes have a little or a lot to spread.
  int Width(const Text& line) {
    if (Below(8) == 0) return Below(256);
    const int w = Columns(line) + Below(24) - 3;
    return w < 0 ? 0 : (w > 255 ? 255 : w);
  }

 private:
  void Blanks(Text& t, int n) {
    for (int i = 0; i < n; ++i) t += Text::Char(' ');
  }
  void Word(Text& t, int n) {
    for (int i = 0; i < n; ++i) t += Text::Char(static_cast<std::uint8_t>('a' + Below(26)));
  }
  void AddCode(Text& t) {
    const int pick = Below(8);
    const std::uint8_t attr =
        pick == 0 ? 0x20 : (pick == 1 ? 0x00 : static_cast<std::uint8_t>(rng_()));
    t += Code(attr);
  }

  std::mt19937 rng_;
};

TEST_F(FormatterTest, JustifyGivesWhatThePlainRuleGives) {
  LineMaker make(20240611);
  int widened = 0;
  for (int i = 0; i < 200000; ++i) {
    const Text line = make.Line();
    const int width = make.Width(line);
    const bool forward = make.Below(2) == 1;
    const bool justify = make.Below(16) != 0;

    bool want_forward = forward;
    const Text want = ReferenceJustify(line, width, justify, want_forward);
    RecordingSayOb f{0, 0, 1, static_cast<std::uint8_t>(width), justify, 0x07, 0x07};
    ForwardPass = forward;
    const Text got = f.Justify(line);
    ASSERT_EQ(Shown(got), Shown(want))
        << "width " << width << (forward ? ", forward" : "") << ", line [" << Shown(line) << "]";
    ASSERT_EQ(ForwardPass, want_forward) << "width " << width << ", line [" << Shown(line) << "]";
    widened += !(got == line);
  }
  EXPECT_GT(widened, 100000) << "the lines should mostly need widening";
}

TEST_F(FormatterTest, EffectiveWidthGivesWhatThePlainCountGives) {
  LineMaker make(20240612);
  for (int i = 0; i < 100000; ++i) {
    const Text line = make.Line();
    const int width = make.Width(line);
    RecordingSayOb f{0, 0, 1, static_cast<std::uint8_t>(width), true, 0x07, 0x07};
    ASSERT_EQ(f.EffectiveWidth(line), ReferenceEffectiveWidth(line, width))
        << "width " << width << ", line [" << Shown(line) << "]";
  }
}

TEST_F(FormatterTest, AShortTextIsCountedInOneLookAsThePlainCountCountsIt) {
  // What is left of the buffer after a line, counted in one look at its markers: the
  // same count as the count a block at a time, and the plain rule's width.
  LineMaker make(20261224);
  for (int i = 0; i < 100000; ++i) {
    Text line = make.Line();
    line.SetLength(make.Below(kBlockBytes + 1));
    const int width = std::min(255, std::max(line.Length(), 1) + make.Below(60));
    CodeCount count = CodeCount::For(static_cast<std::uint8_t>(width));
    CodeCount whole = count;
    count.CountOnShort(line.Bytes(), line.Length());
    whole.CountOn(line);
    ASSERT_EQ(count.limit, whole.limit) << "width " << width << ", [" << Shown(line) << "]";
    ASSERT_EQ(count.next, whole.next) << "width " << width << ", [" << Shown(line) << "]";
    ASSERT_EQ(count.Width(), ReferenceEffectiveWidth(line, width)) << "[" << Shown(line) << "]";
  }
}

// A formatter whose buffer the test sets.
class CuttingSayOb : public RecordingSayOb {
 public:
  using RecordingSayOb::RecordingSayOb;
  void SetBuf(const Text& t) { buf_ = t; }
};

TEST_F(FormatterTest, CutLineGivesWhatThePlainRuleGives) {
  LineMaker make(20240613);
  for (int i = 0; i < 100000; ++i) {
    const Text buf = make.Line();
    // Mostly a cut inside the buffer, as the formatter makes it; now and then one at or
    // past its end, as a descendant may ask for.
    const int e = make.Below(8) == 0 ? 1 + make.Below(255)
                                     : (buf.Length() > 1 ? 1 + make.Below(buf.Length() - 1) : 1);
    const int width = make.Width(buf);
    const bool forward = make.Below(2) == 1;
    const bool justify = make.Below(4) != 0;

    Text want_buf = buf;
    bool want_forward = forward;
    const Text want = ReferenceCutLine(want_buf, e, width, justify, want_forward);
    CuttingSayOb f{0, 0, 1, static_cast<std::uint8_t>(width), justify, 0x07, 0x07};
    f.SetBuf(buf);
    ForwardPass = forward;
    const Text got = f.CutLine(static_cast<std::uint8_t>(e));
    ASSERT_EQ(Shown(got), Shown(want)) << "e " << e << ", buffer [" << Shown(buf) << "]";
    ASSERT_EQ(Shown(f.Buf()), Shown(want_buf)) << "e " << e << ", buffer [" << Shown(buf) << "]";
    ASSERT_EQ(ForwardPass, want_forward) << "e " << e << ", buffer [" << Shown(buf) << "]";
  }
}

// Keeps each line and whether it was to be justified.
class LineKeeper : public SayOb {
 public:
  using SayOb::SayOb;
  void PutIndented(Text text) override {
    lines.push_back(text);
    justified.push_back(JustifyFlag());
  }
  std::vector<Text> lines;
  std::vector<bool> justified;
};

// Feeds the pieces, each in its colour, as one paragraph.
void Feed(SayOb& f, const std::vector<Text>& pieces, const std::vector<std::uint8_t>& attrs) {
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    f.SetAttr(attrs[i]);
    if (i + 1 == pieces.size()) {
      f.SayLn(pieces[i]);
    } else {
      f.Say(pieces[i]);
    }
  }
}

TEST_F(FormatterTest, RunningTextIsJustifiedAsThePlainRuleJustifiesItsLines) {
  LineMaker make(20261224);
  for (int round = 0; round < 3000; ++round) {
    const int width = make.Below(8) == 0 ? make.Below(256) : 10 + make.Below(70);
    // Mostly word-sized pieces, in colours that are now and then a blank or a marker.
    std::vector<Text> pieces;
    std::vector<std::uint8_t> attrs;
    for (int i = 1 + make.Below(60); i > 0; --i) {
      Text piece = make.Line();
      if (make.Below(4) != 0) piece.SetLength(1 + make.Below(12));
      pieces.push_back(piece);
      const int pick = make.Below(8);
      attrs.push_back(pick == 0 ? 0x20
                                : (pick == 1 ? 0x00 : static_cast<std::uint8_t>(make.Below(256))));
    }
    LineKeeper plain{0, 0, 1, static_cast<std::uint8_t>(width), false, 0x07, 0x07};
    Feed(plain, pieces, attrs);
    bool forward = make.Below(2) == 1;
    ForwardPass = forward;
    LineKeeper justified{0, 0, 1, static_cast<std::uint8_t>(width), true, 0x07, 0x07};
    Feed(justified, pieces, attrs);

    ASSERT_EQ(justified.lines.size(), plain.lines.size()) << "width " << width;
    for (std::size_t i = 0; i < plain.lines.size(); ++i) {
      const Text want = justified.justified[i]
                            ? ReferenceJustify(plain.lines[i], width, true, forward)
                            : plain.lines[i];
      ASSERT_EQ(Shown(justified.lines[i]), Shown(want))
          << "round " << round << ", width " << width << ", line " << i;
    }
    ASSERT_EQ(ForwardPass, forward) << "round " << round;
  }
}

TEST_F(FormatterTest, PiecesJoinAndLinesBreakAsThePlainRulesSay) {
  // The formatter counts the buffer's codes on as pieces join it; the plain rules count
  // them anew each time.
  LineMaker make(20261225);
  for (int round = 0; round < 2000; ++round) {
    int width = make.Below(8) == 0 ? make.Below(256) : 10 + make.Below(70);
    const bool justify = make.Below(3) != 0;
    bool forward = make.Below(2) == 1;
    ForwardPass = forward;
    LineKeeper f{0, 0, 1, static_cast<std::uint8_t>(width), justify, 0x07, 0x07};
    Text buf;
    std::vector<Text> want;
    for (int i = 1 + make.Below(80); i > 0; --i) {
      Text piece = make.Line();
      if (make.Below(4) != 0) piece.SetLength(1 + make.Below(12));
      const int indent_at = Pos("     ", piece);
      if (indent_at >= 1 && indent_at <= 3) continue;  // a paragraph's start
      const int pick = make.Below(8);
      const auto attr =
          static_cast<std::uint8_t>(pick == 0 ? 0x20 : (pick == 1 ? 0x00 : make.Below(256)));
      if (make.Below(30) == 0) {
        width = make.Below(8) == 0 ? make.Below(256) : 10 + make.Below(70);
        f.SetWidth(static_cast<std::uint8_t>(width));
      }
      f.SetAttr(attr);
      f.Say(piece);
      ReferenceFeed(buf, piece, attr, width, justify, forward, want);
      ASSERT_EQ(Shown(f.Buf()), Shown(buf)) << "round " << round << ", width " << width;
      ASSERT_EQ(f.lines.size(), want.size()) << "round " << round << ", width " << width;
      if (!want.empty()) {
        ASSERT_EQ(Shown(f.lines.back()), Shown(want.back())) << "round " << round;
      }
    }
    ASSERT_EQ(ForwardPass, forward) << "round " << round;
  }
}

}  // namespace
}  // namespace orato::testing
