// Shared by the formatter tests: a fresh in-memory PC for each test, a formatter that
// records its lines instead of writing them, and a readable form of attribute codes.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "orato/console/screen_services.h"
#include "orato/formatter/say_ob.h"
#include "orato/platform/machine.h"

namespace orato::testing {

// An attribute code as two bytes of a text.
inline Text Code(std::uint8_t attr) {
  return Text::Char(SayOb::kMarker) + Text::Char(attr);
}

inline Text Of(const std::string& s) {
  return Text(std::string_view(s));
}

// The text with each code shown as {XX} and a marker without its attribute byte as {}.
inline std::string Shown(const Text& t) {
  std::string out;
  for (int i = 1; i <= t.Length(); ++i) {
    if (t.At(i) != SayOb::kMarker) {
      out += static_cast<char>(t.At(i));
    } else if (i == t.Length()) {
      out += "{}";
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "{%02X}", t.At(++i));
      out += code;
    }
  }
  return out;
}

// Screen columns that a text takes: everything but its codes.
inline int Columns(const Text& t) {
  int n = 0;
  for (int i = 1; i <= t.Length(); ++i) {
    if (t.At(i) == SayOb::kMarker) {
      ++i;
    } else {
      ++n;
    }
  }
  return n;
}

// Keeps every line that would go to the screen; the internal operations are opened up.
class RecordingSayOb : public SayOb {
 public:
  using SayOb::CutLine;
  using SayOb::EffectiveWidth;
  using SayOb::FeedText;
  using SayOb::Justify;
  using SayOb::SayOb;

  void PutIndented(Text text) override { lines.push_back(Shown(text)); }

  std::vector<std::string> lines;
};

class FormatterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::ResetMachine();
    CurrentAttr = 0x07;
    ForwardPass = false;
  }

  platform::PcScreen& screen() { return platform::Pc().screen; }

  // The characters of one row, from column col on, n of them.
  std::string RowText(int row, int col, int n) {
    std::string s;
    for (int c = col; c < col + n; ++c) s += static_cast<char>(screen().At(row, c).ch);
    return s;
  }
};

}  // namespace orato::testing
