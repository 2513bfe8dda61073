// What the stream fuzz targets share: a failure that stops the run with its reason, and
// the input cut into the pieces of reads, as the input itself chooses them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace orato::fuzz {

[[noreturn]] inline void Fail(const char* target, const char* what) {
  std::fprintf(stderr, "%s fuzz: %s\n", target, what);
  std::abort();
}

// The input's first byte chooses the options and the cuts; the rest is the stream.
struct SplitInput {
  std::uint8_t options = 0;
  std::string_view bytes;
  // Pieces of 1 to 16 bytes whose lengths follow from the options byte, so that a
  // finding replays exactly.
  std::vector<std::string_view> pieces;
  // One byte each.
  std::vector<std::string_view> single_bytes;
};

inline SplitInput Split(const std::uint8_t* data, std::size_t size) {
  SplitInput in;
  if (size == 0) return in;
  in.options = data[0];
  in.bytes = {reinterpret_cast<const char*>(data + 1), size - 1};
  std::uint32_t state = 0x9E3779B9u ^ in.options;
  for (std::size_t p = 0; p < in.bytes.size();) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    const std::size_t n = 1 + state % 16;
    in.pieces.push_back(in.bytes.substr(p, n));
    p += n;
  }
  for (std::size_t i = 0; i < in.bytes.size(); ++i)
    in.single_bytes.push_back(in.bytes.substr(i, 1));
  return in;
}

// Whether `part` is `whole` with some bytes left out (every `step`-th byte of part read).
inline bool IsSubsequence(std::string_view part, std::string_view whole, std::size_t step = 1) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < part.size(); i += step) {
    at = whole.find(part[i], at);
    if (at == std::string_view::npos) return false;
    ++at;
  }
  return true;
}

}  // namespace orato::fuzz
