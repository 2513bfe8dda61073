// Sorts the same bytes with the start-up answers' parser three ways: whole, one byte at
// a time, and in pieces the input chooses, then finishes; and checks:
// - every way gives the same keys, the same cursor shape and the same end: an answer
//   split over reads is still one;
// - the keys are the input less the answers, in order: no byte is invented, and none
//   lost from an input without Esc;
// - a cursor shape, when one came, is a DECSCUSR code of at most two digits;
// - after the finish nothing that may be a key is held (the start of an answer is kept
//   for the rest, however late it comes).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "orato/platform/terminal/startup_query.h"
#include "tests/fuzz/split_input.h"

namespace orato::fuzz {
namespace {

struct Sorted {
  std::string keys;
  std::optional<int> shape;
  bool answered = false;
  bool operator==(const Sorted&) const = default;
};

Sorted Sort(const std::vector<std::string_view>& reads) {
  platform::QueryReplies replies;
  Sorted out;
  for (std::string_view read : reads) {
    replies.Feed(read);
    // Taken as they come, as the host does.
    out.keys += replies.TakeKeys();
  }
  replies.Finish();
  out.keys += replies.TakeKeys();
  if (replies.partial() && replies.MayBeKey()) {
    Fail("start-up replies", "a possible key is held after the finish");
  }
  out.shape = replies.cursor_shape();
  out.answered = replies.answered();
  return out;
}

}  // namespace
}  // namespace orato::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orato::fuzz;
  const SplitInput in = Split(data, size);

  const Sorted whole = Sort({in.bytes});
  if (!(Sort(in.single_bytes) == whole) || !(Sort(in.pieces) == whole)) {
    Fail("start-up replies", "the answers depend on how the input was cut into reads");
  }
  if (!IsSubsequence(whole.keys, in.bytes)) Fail("start-up replies", "a key byte not in the input");
  if (in.bytes.find('\x1b') == std::string_view::npos && whole.keys != in.bytes) {
    Fail("start-up replies", "input without sequences did not pass on whole");
  }
  if (whole.shape && (*whole.shape < 0 || *whole.shape > 99)) {
    Fail("start-up replies", "a cursor shape out of range");
  }
  return 0;
}
