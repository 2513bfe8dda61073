// A sink that offers the engine room to write its lines in place gets the lines that a
// sink taking copies gets, whether it offers room for every line, for some or for none,
// and the engine writes nothing past the room it asked for.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "orato/flow/flow.h"
#include "tests/flow/flow_capture.h"

namespace orato {
namespace {

using testing::Call;

// Offers room where `offers` says so for the line's number, and never for more than it
// holds; past the room it gives lies a guard that must stay as it is.
class RoomSink final : public flow::LineSink {
 public:
  RoomSink(std::size_t holds, bool (*offers)(std::size_t)) : store_(holds), offers_(offers) {}

  char* Room(std::size_t bytes) override {
    if (!offers_(lines_.size()) || bytes > store_.size()) return nullptr;
    given_ = bytes;
    store_.assign(bytes + kGuard, kUnwritten);
    return store_.data();
  }
  void Written(std::string_view line) override {
    EXPECT_EQ(line.data(), store_.data());
    EXPECT_LE(line.size(), given_);
    EXPECT_EQ(std::string(store_.begin() + static_cast<std::ptrdiff_t>(given_), store_.end()),
              std::string(kGuard, kUnwritten))
        << "written past the room, line " << lines_.size();
    Keep(line, true);
  }
  void Line(std::string_view line) override { Keep(line, false); }

  const std::vector<std::string>& Lines() const { return lines_; }
  std::size_t InPlace() const { return in_place_; }

 private:
  static constexpr std::size_t kGuard = 64;
  static constexpr char kUnwritten = '\x7f';
  void Keep(std::string_view line, bool in_place) {
    EXPECT_TRUE(line.ends_with('\n'));
    lines_.emplace_back(line.substr(0, line.size() - 1));
    in_place_ += in_place ? 1 : 0;
  }

  std::vector<char> store_;
  bool (*offers_)(std::size_t);
  std::size_t given_ = 0;
  std::vector<std::string> lines_;
  std::size_t in_place_ = 0;
};

std::vector<Call> Text() {
  std::vector<Call> calls;
  const std::string words[] = {"running", "text,", "of", "any",       "length.",
                               "Some",    "more:", "w",  "justified", "x"};
  for (int i = 0; i < 400; ++i) {
    std::string piece = words[i % 10];
    if (i % 37 == 5) piece += " " + std::string(30 + i % 50, 'z');  // past the width
    if (i % 53 == 7) piece = "\x1b[1;33m" + piece + "\x1b[0m";
    if (i % 61 == 9) piece = "caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\xe3\x81\xae";
    calls.push_back({i % 29 == 28 ? Call::kSayLn : Call::kSay, piece});
  }
  calls.push_back({Call::kSayPara, "A last paragraph."});
  return calls;
}

std::vector<std::string> RoomLines(const FlowOptions& options, const std::vector<Call>& calls,
                                   RoomSink& sink) {
  {
    Flow flow(static_cast<flow::LineSink&>(sink), options);
    for (const Call& c : calls) {
      if (c.verb == Call::kSayLn) {
        flow.SayLn(c.text);
      } else if (c.verb == Call::kSayPara) {
        flow.SayPara(c.text);
      } else {
        flow.Say(c.text);
      }
    }
  }
  return sink.Lines();
}

TEST(FlowLineRoom, LinesWrittenInPlaceAreTheLinesCopied) {
  struct Offer {
    const char* what;
    std::size_t holds;
    bool (*offers)(std::size_t);
  };
  const Offer offers[] = {
      {"every line", 1 << 16, [](std::size_t) { return true; }},
      {"every third line", 1 << 16, [](std::size_t n) { return n % 3 == 0; }},
      {"room too small for most", 40, [](std::size_t) { return true; }},
      {"none", 1 << 16, [](std::size_t) { return false; }},
  };
  const std::vector<Call> calls = Text();
  for (const bool justify : {false, true}) {
    for (const std::size_t width : {1u, 9u, 40u, 70u, 500u}) {
      for (const bool colour : {false, true}) {
        FlowOptions options{.width = width, .indent = 2, .justify = justify, .colour = colour};
        options.prefix = "> ";
        const std::vector<std::string> want = testing::FlowLines(options, calls);
        for (const Offer& o : offers) {
          RoomSink sink(o.holds, o.offers);
          EXPECT_EQ(RoomLines(options, calls, sink), want)
              << o.what << ", width " << width << (justify ? ", justified" : "")
              << (colour ? ", colour" : "");
          if (o.holds > 1000 && o.offers(0)) {
            EXPECT_GT(sink.InPlace(), 0u) << o.what << ", width " << width;
          }
        }
      }
    }
  }
}

}  // namespace
}  // namespace orato
