// Justification: widening a line to the full width by spreading extra blanks, in passes
// whose direction alternates across every formatter.
#include <cstring>

#include "formatter/paragraph_indent.h"
#include "formatter/say_ob.h"

namespace orato {
namespace {

constexpr std::uint8_t kBlank = ' ';

// Insertion of one blank at p, in place; at 255 bytes the last byte goes.
void InsertBlank(Text& t, int p) noexcept {
  const int n = t.Length();
  const int moved = n == Text::kCapacity ? n - p : n - p + 1;
  std::memmove(t.Bytes() + p, t.Bytes() + p - 1, static_cast<std::size_t>(moved));
  t.Bytes()[p - 1] = kBlank;
  t.SetLength(n + 1);
}

}  // namespace

Text SayOb::Justify(Text line) noexcept {
  // A pass that meets fewer than two blanks inserts none. Two such passes in a row, one
  // each way, leave the line and the direction as they were, so nothing more could change
  // it: the line goes out as it is.
  int fruitless_passes = 0;
  for (;;) {
    const int w = EffectiveWidth(line);
    const int len = line.Length();
    if (len >= w || !justify_) return line;

    // A paragraph's indent, also behind the code that starts its first line.
    const int start = StartsWithIndent(line) ? 5 : 0;
    const int first = start > 1 ? start : 1;
    int blanks = 0;
    for (int p = first; p <= len; ++p) blanks += line.At(p) == kBlank;
    const int needed = w - len;

    // Insert in front of a blank when seen/blanks > inserted/needed, compared exactly.
    int inserted = 0;
    int seen = 0;
    if (ForwardPass) {
      for (int p = start + 1; p <= line.Length(); ++p) {
        if (line.At(p) != kBlank) continue;
        if (seen * needed > inserted * blanks) {
          InsertBlank(line, p);
          ++inserted;
          ++p;  // past the blank just met
        }
        ++seen;
      }
    } else {
      // The last byte is not looked at; insertions land right of the scan.
      for (int p = len - 1; p >= first; --p) {
        if (line.At(p) != kBlank) continue;
        if (seen * needed > inserted * blanks) {
          InsertBlank(line, p);
          ++inserted;
        }
        ++seen;
      }
    }
    ForwardPass = !ForwardPass;

    fruitless_passes = inserted == 0 ? fruitless_passes + 1 : 0;
    if (fruitless_passes == 2 || line.Length() >= w) return line;
  }
}

}  // namespace orato
