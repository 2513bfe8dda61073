// Runs orato-fmt's escape filter over the same bytes as orato-fmt's reader does: whole
// SGR sequences taken at once, in one read and in pieces the input chooses; and byte by
// byte, without the whole-sequence path. Checks:
// - a byte the filter hands back (kNotMine) finds it closed, so that the reader moves on;
// - every way passes the same bytes on, each in the same colour: no byte is lost or
//   invented by a cut between reads or by the whole-sequence path;
// - what passes on is the input less its sequences, in order: all of it when the input
//   has no Esc.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orato-fmt/escape_filter.h"
#include "tests/fuzz/split_input.h"

namespace orato::fuzz {
namespace {

// The bytes that pass on, each followed by the attribute it goes out in.
std::string Filter(const std::vector<std::string_view>& reads, bool whole_sgr) {
  fmt::EscapeFilter filter;
  std::uint8_t attr = filter.Colours().Attr();
  std::string out;
  for (std::string_view read : reads) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(read.data());
    const std::uint8_t* const end = p + read.size();
    while (p < end) {
      if (filter.Open()) {
        const fmt::EscapeFilter::Step step = filter.Take(*p);
        if (step == fmt::EscapeFilter::Step::kNotMine) {
          if (filter.Open()) Fail("escape filter", "a byte handed back to an open filter");
          continue;
        }
        if (step == fmt::EscapeFilter::Step::kColour) attr = filter.Colours().Attr();
        ++p;
        continue;
      }
      if (*p == 0x1B) {
        const std::uint8_t* next = whole_sgr ? filter.TakeWholeSgr(p, end) : nullptr;
        if (next != nullptr) {
          if (next <= p || next > end) Fail("escape filter", "a whole sequence out of bounds");
          attr = filter.Colours().Attr();
          p = next;
        } else {
          filter.Begin();
          ++p;
        }
        continue;
      }
      out += static_cast<char>(*p++);
      out += static_cast<char>(attr);
    }
  }
  return out;
}

}  // namespace
}  // namespace orato::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orato::fuzz;
  const SplitInput in = Split(data, size);

  const std::string whole = Filter({in.bytes}, /*whole_sgr=*/true);
  if (Filter(in.pieces, true) != whole || Filter(in.single_bytes, false) != whole) {
    Fail("escape filter", "what passes depends on the reads or on the whole-sequence path");
  }
  // The bytes that passed, without their colours, are the input's with some left out.
  if (!IsSubsequence(whole, in.bytes, /*step=*/2)) {
    Fail("escape filter", "a byte that was not in the input");
  }
  if (in.bytes.find('\x1b') == std::string_view::npos && whole.size() != 2 * in.bytes.size()) {
    Fail("escape filter", "a byte lost from input without sequences");
  }
  return 0;
}
