// Which blanks of a justification pass get an extra blank in front of them: the rule the
// classic formatter and the Unicode engine share.
#pragma once

namespace orato {

// A pass over g counted blanks that needs n more inserts one in front of the blank it
// meets when seen / g > inserted / n, compared exactly. After j insertions that holds
// first at the blank met as number max (j, floor (j g / n)) + 1, counting from 0, and never
// once n are in. Of the m blanks met, put (j, seen) is called for each that gets one;
// gives their count. Int is any signed integer type wide enough for g and n.
template <class Int, class Put>
Int SpreadBlanks(Int g, Int n, Int m, Put put) noexcept {
  if (n <= 0 || g <= 0) return 0;
  if (g < n) {
    // floor (j g / n) is then below j but for j = 0: every blank met but the first.
    const Int count = m - 1 < n ? m - 1 : n;
    for (Int j = 0; j < count; ++j) put(j, j + 1);
    return count > 0 ? count : 0;
  }
  // floor (j g / n) is then j at least.
  const Int step = g / n;
  const Int step_rest = g % n;
  Int q = 0;  // floor (j g / n)
  Int rest = 0;
  Int j = 0;
  for (; j < n; ++j) {
    if (q + 1 >= m) break;
    put(j, q + 1);
    q += step;
    rest += step_rest;
    if (rest >= n) {
      rest -= n;
      ++q;
    }
  }
  return j;
}

}  // namespace orato
