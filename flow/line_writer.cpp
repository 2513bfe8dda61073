#include "orato/flow/line_writer.h"

#include <algorithm>
#include <cstring>

#include "orato/flow/sgr_writer.h"
#include "orato/formatter/byte_scan.h"

namespace orato::flow {
namespace {

// Room past a plain line for its copies and blank runs in whole blocks.
constexpr std::size_t kRenderSlack = kBlockBytes;
// Runs up to this long go in blocks; longer ones are left to memcpy.
constexpr std::size_t kMostBlockRun = 256;

// n blanks at to; up to a block more may be written.
char* PutBlanks(char* to, std::size_t n) noexcept {
  if (n <= kBlockBytes) {
    std::memset(to, ' ', kBlockBytes);
  } else {
    std::memset(to, ' ', n);
  }
  return to + n;
}

// n bytes of from at to, in whole blocks where `readable` bytes from `from` on allow it:
// then up to a block more is written.
char* PutRun(char* to, const char* from, std::size_t n, std::size_t readable) noexcept {
  if (n <= kMostBlockRun && readable >= n + kBlockBytes - 1) {
    CopyBlocks(reinterpret_cast<std::uint8_t*>(to), reinterpret_cast<const std::uint8_t*>(from),
               static_cast<int>(n));
  } else {
    std::memcpy(to, from, n);
  }
  return to + n;
}

// A lead is a few bytes as a rule, which a call to memcpy would outweigh.
char* PutLead(char* to, std::string_view lead) noexcept {
  if (lead.size() > kBlockBytes) {
    std::memcpy(to, lead.data(), lead.size());
    return to + lead.size();
  }
  for (const char c : lead) *to++ = c;
  return to;
}

// The line with no style and no escape: the bytes as they are, gaps widened, written
// straight into out.
std::size_t RenderPlain(std::string_view bytes, std::span<const Gap> gaps, std::size_t end,
                        const Widening& widening, std::string_view lead, std::string& out) {
  const std::size_t need = lead.size() + end + widening.total + 1 + kRenderSlack;
  if (out.size() < need) out.resize(std::max(need, out.capacity()));
  // Locals, as every byte written through a char pointer might otherwise have changed them.
  char* const line = out.data();
  const char* const from = bytes.data();
  const std::size_t size = bytes.size();
  const Gap* const gap = gaps.data();
  const std::size_t count = widening.per_gap.empty() ? 0 : gaps.size();
  const std::size_t* const extra = widening.per_gap.data();
  char* to = PutLead(line, lead);
  std::size_t at = 0;
  for (std::size_t k = 0; k < count; ++k) {
    if (extra[k] == 0) continue;
    const std::size_t cut = gap[k].offset;
    to = PutRun(to, from + at, cut - at, size - at);
    to = PutBlanks(to, extra[k]);
    at = cut;
  }
  to = PutRun(to, from + at, end - at, size - at);
  *to++ = '\n';
  return static_cast<std::size_t>(to - line);
}

}  // namespace

std::size_t RenderLine(const PendingLine& pending, const Split& split, const Widening& widening,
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
  const std::string_view lead_bytes = end > 0 ? lead.text : lead.trimmed;

  // A style carried in from the line before still has to be opened, which the full way
  // does.
  if (marks.empty() && (!colour || running.Plain())) {
    return RenderPlain(bytes, gaps.first(gap_count), end, widening, lead_bytes, out);
  }

  out.assign(lead_bytes);
  auto extra = [&](std::size_t k) {
    return widening.per_gap.empty() ? std::size_t{0} : widening.per_gap[k];
  };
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
    out.append(g.blanks + extra(k), ' ');
    while (mi < marks.size() && marks[mi].offset <= g.End()) apply(marks[mi++]);
    at = g.End();
  }
  text_to(end);
  while (mi < marks.size()) apply(marks[mi++]);
  if (!shown.Plain()) out.append(kStyleReset);
  out.push_back('\n');
  return out.size();
}

}  // namespace orato::flow
