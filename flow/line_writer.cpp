#include "orato/flow/line_writer.h"

#include <algorithm>

#include "orato/flow/sgr_writer.h"

namespace orato::flow {

void RenderLine(const PendingLine& pending, const Split& split, std::span<const std::size_t> extra,
                const LineLead& lead, bool colour, Style& running, std::string& out) {
  const std::string_view bytes = pending.Bytes();
  const auto gaps = pending.Gaps().first(split.line_gaps);
  const auto marks = pending.Marks().first(split.line_marks);

  // Gaps at the very end, and a break between wide characters there, are not written.
  std::size_t end = split.line_end;
  std::size_t gap_count = gaps.size();
  while (gap_count > 0 && gaps[gap_count - 1].End() >= end) {
    end = std::min(end, gaps[gap_count - 1].offset);
    --gap_count;
  }
  out.append(end > 0 ? lead.text : lead.trimmed);

  if (marks.empty() && (!colour || running.Plain())) {
    // No style and no escape: the bytes as they are, gaps widened. A style carried in from
    // the line before still has to be opened, which the full way does.
    std::size_t at = 0;
    for (std::size_t k = 0; k < gap_count; ++k) {
      if (extra[k] == 0) continue;
      out.append(bytes.substr(at, gaps[k].offset - at));
      out.append(extra[k], ' ');
      at = gaps[k].offset;
    }
    out.append(bytes.substr(at, end - at));
    out.push_back('\n');
    return;
  }

  Style shown;  // what the terminal shows: each line begins plain
  auto show = [&](const Style& s) {
    if (!colour || s == shown) return;
    char sgr[kMaxStyleSgrBytes];
    out.append(sgr, WriteStyleSgr(s, sgr));
    shown = s;
  };
  auto apply = [&](const Mark& m) {
    if (m.kind == Mark::Kind::kStyle) {
      running = m.style;
    } else {
      out.append(pending.EscapeBytes(m));
    }
  };
  std::size_t at = 0;
  std::size_t mi = 0;
  // The characters from `at` to `to`, with the marks among them.
  auto text_to = [&](std::size_t to) {
    while (mi < marks.size() && marks[mi].offset < to) {
      if (marks[mi].offset > at) {
        show(running);
        out.append(bytes.substr(at, marks[mi].offset - at));
        at = marks[mi].offset;
      }
      apply(marks[mi++]);
    }
    if (to > at) {
      show(running);
      out.append(bytes.substr(at, to - at));
      at = to;
    }
  };
  for (std::size_t k = 0; k < gap_count; ++k) {
    const Gap& g = gaps[k];
    text_to(g.offset);
    if (g.blanks == 0) continue;
    const Style left = running;
    while (mi < marks.size() && marks[mi].offset == g.offset) apply(marks[mi++]);
    Style right = running;
    for (std::size_t j = mi; j < marks.size() && marks[j].offset <= g.End(); ++j) {
      if (marks[j].kind == Mark::Kind::kStyle) right = marks[j].style;
    }
    show(left == right ? left : Style());
    out.append(g.blanks + extra[k], ' ');
    while (mi < marks.size() && marks[mi].offset <= g.End()) apply(marks[mi++]);
    at = g.End();
  }
  text_to(end);
  while (mi < marks.size()) apply(marks[mi++]);
  if (!shown.Plain()) out.append(kStyleReset);
  out.push_back('\n');
}

}  // namespace orato::flow
