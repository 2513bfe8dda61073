#include "orato/flow/line_writer.h"

#include <algorithm>
#include <cstring>

#include "orato/flow/sgr_writer.h"
#include "orato/formatter/byte_scan.h"

namespace orato::flow {
namespace {

// Room past a plain line for its copies and blank runs in whole blocks.
constexpr std::size_t kRenderSlack = kBlockBytes;
// Lines up to this long are copied in blocks; longer ones are left to memcpy.
constexpr std::size_t kMostBlockLine = std::size_t{1} << 16;

// n blanks at to; up to a block more may be written.
char* PutBlanks(char* to, std::size_t n) noexcept {
  if (n <= kBlockBytes) {
    std::memset(to, ' ', kBlockBytes);
  } else {
    std::memset(to, ' ', n);
  }
  return to + n;
}

// n bytes of from at to; in_blocks: in whole blocks, at least one, up to a block more read
// and written.
template <bool in_blocks>
char* PutRun(char* to, const char* from, std::size_t n) noexcept {
  if constexpr (in_blocks) {
    // Most runs are a word and its blanks: one block, taken without a test.
    std::memcpy(to, from, kBlockBytes);
    if (n > kBlockBytes) {
      CopyBlocks(reinterpret_cast<std::uint8_t*>(to + kBlockBytes),
                 reinterpret_cast<const std::uint8_t*>(from + kBlockBytes),
                 static_cast<int>(n - kBlockBytes));
    }
  } else if (n > 0) {  // from may be null where there are no bytes
    std::memcpy(to, from, n);
  }
  return to + n;
}

// The extra blanks of per_gap, gap by gap.
struct PerGap {
  const std::size_t* next;
  std::size_t Next(std::size_t /*blanks*/) noexcept { return *next++; }
};

// The bytes up to end, each of the count gaps that justification widens preceded by the
// extra blanks that `extra` gives for it, read gap by gap. In blocks, every gap is taken
// the same way, the run before it and its extra blanks, none or some: where the blanks land
// is no branch to guess.
template <bool in_blocks, class Extra>
char* PutWidened(char* to, const char* from, const Gap* gap, std::size_t count, std::size_t end,
                 Extra extra) noexcept {
  std::size_t at = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const std::size_t blanks = extra.Next(gap[k].blanks);
    if (!in_blocks && blanks == 0) continue;
    const std::size_t cut = gap[k].offset;
    to = PutRun<in_blocks>(to, from + at, cut - at);
    to = PutBlanks(to, blanks);
    at = cut;
  }
  return PutRun<in_blocks>(to, from + at, end - at);
}

template <bool in_blocks>
char* PutWidened(char* to, const char* from, std::span<const Gap> gaps, std::size_t end,
                 const Widening& widening) noexcept {
  if (widening.shares.Active()) {
    return PutWidened<in_blocks>(to, from, gaps.data(), gaps.size(), end, widening.shares);
  }
  const std::size_t count = widening.per_gap.empty() ? 0 : gaps.size();
  return PutWidened<in_blocks>(to, from, gaps.data(), count, end, PerGap{widening.per_gap.data()});
}

// A lead is a few bytes as a rule, which a call to memcpy or a loop would outweigh: up to
// sixteen go as two copies of a fixed size, overlapping where the lead is shorter.
template <std::size_t half>
void PutEnds(char* to, const char* from, std::size_t n) noexcept {
  char head[half];
  char tail[half];
  std::memcpy(head, from, half);
  std::memcpy(tail, from + n - half, half);
  std::memcpy(to, head, half);
  std::memcpy(to + n - half, tail, half);
}
[[gnu::always_inline]] inline char* PutLead(char* to, std::string_view lead) noexcept {
  const char* const from = lead.data();
  const std::size_t n = lead.size();
  if (n >= 8) {
    if (n <= 16) {
      PutEnds<8>(to, from, n);
    } else {
      std::memcpy(to, from, n);
    }
  } else if (n >= 4) {
    PutEnds<4>(to, from, n);
  } else if (n >= 2) {
    PutEnds<2>(to, from, n);
  } else if (n == 1) {
    *to = *from;
  }
  return to + n;
}

// A line of up to `need` bytes, written by put (from the line's first byte on, giving its
// end) into the sink's room or else into spare, which grows as lines need, and handed on.
template <class Put>
void PutLine(LineSink& sink, std::string& spare, std::size_t need, Put put) {
  // Locals, as every byte written through a char pointer might otherwise have changed them.
  char* line = sink.Room(need);
  const bool in_room = line != nullptr;
  if (!in_room) {
    if (spare.size() < need) spare.resize(std::max(need, spare.capacity()));
    line = spare.data();
  }
  char* to = put(line);
  *to++ = '\n';
  const std::string_view done(line, static_cast<std::size_t>(to - line));
  if (in_room) {
    sink.Written(done);
  } else {
    sink.Line(done);
  }
}

// The run whose first block PutShared stored, past that block, and the blanks added in
// front of it past the block of blanks stored there: a word or a widening longer than a
// block, the rare case.
[[gnu::noinline]] void FinishRun(char* blanks_at, std::size_t blanks, const char* from,
                                 std::size_t bytes) noexcept {
  if (bytes > kBlockBytes) {
    CopyBlocks(reinterpret_cast<std::uint8_t*>(blanks_at + blanks + kBlockBytes),
               reinterpret_cast<const std::uint8_t*>(from + kBlockBytes),
               static_cast<int>(bytes - kBlockBytes));
  }
  if (blanks > kBlockBytes) std::memset(blanks_at, ' ', blanks);
}

// PutWidened in blocks for one pass's shares, the sum kept here: its top half is the blanks
// added up to a gap's end, so each gap's blanks and the run after it land at their offset
// plus that count, with no branch on where blanks go. A run longer than a block is found
// by its length, and so is a widening as long: one pass adds at most a blank to each blank.
// Inlined in each writer, as a call would cost the common line more than its own steps.
[[gnu::always_inline]] inline char* PutShared(char* to, const char* from, const Gap* gap,
                                              std::size_t count, std::size_t end, ShareSum shares,
                                              std::uint64_t last_less = 0) noexcept {
  std::uint64_t sum = shares.start;
  // The gap at cut, after the run from `at` with `before` blanks added in front of it and
  // `upto` by its end: that run finished if it is longer than a block, and the blanks and
  // the run's first block put. Gives the blanks added up to this gap's end.
  auto put = [&](std::size_t at, std::size_t cut, std::size_t blanks, std::size_t before,
                 std::size_t upto) __attribute__((always_inline)) {
    // at + a block rather than cut - at: no copy of cut to subtract from.
    if (cut > at + kBlockBytes) [[unlikely]] {
      FinishRun(to + at + before, upto - before, from + at, cut - at);
    }
    sum += blanks * shares.step;
    const auto next = static_cast<std::size_t>(sum >> 32);
    char* const at_cut = to + cut;
    std::memset(at_cut + upto, ' ', kBlockBytes);
    std::memcpy(at_cut + next, from + cut, kBlockBytes);
    return next;
  };
  std::memcpy(to, from, kBlockBytes);
  std::size_t at = 0;
  std::size_t before = 0;
  std::size_t upto = 0;
  // Two gaps a turn, so that what one gap hands the next needs no copy.
  const Gap* const pairs_end = gap + (count & ~std::size_t{1});
  for (; gap != pairs_end; gap += 2) {
    const std::size_t first = gap[0].offset;
    const std::size_t first_upto = put(at, first, gap[0].blanks, before, upto);
    at = gap[1].offset;
    before = first_upto;
    upto = put(first, at, gap[1].blanks, upto, first_upto);
  }
  if (count % 2 != 0) {
    const std::size_t cut = gap->offset;
    const std::size_t next = put(at, cut, gap->blanks, before, upto);
    at = cut;
    before = upto;
    upto = next;
  }
  if (last_less != 0) [[unlikely]] {
    // Taken from the sum at the last gap: its blanks stay where they are and the run after
    // it moves to the front, written again from its bytes.
    sum -= last_less;
    upto = static_cast<std::size_t>(sum >> 32);
    std::memcpy(to + at + upto, from + at, kBlockBytes);
  }
  if (end > at + kBlockBytes) FinishRun(to + at + before, upto - before, from + at, end - at);
  return to + end + upto;
}

// The line with no style and no escape: the bytes as they are, gaps widened.
void RenderPlain(std::string_view bytes, std::size_t readable, std::span<const Gap> gaps,
                 std::size_t end, const Widening& widening, std::string_view lead, LineSink& sink,
                 std::string& spare) {
  const std::size_t need = lead.size() + end + widening.total + 1 + kRenderSlack;
  PutLine(sink, spare, need, [=, &widening](char* line) {
    char* const to = PutLead(line, lead);
    // Every run ends by the line's end: in blocks where a block past it may be read.
    if (end <= kMostBlockLine && readable >= end + kBlockBytes) {
      return PutWidened<true>(to, bytes.data(), gaps, end, widening);
    }
    return PutWidened<false>(to, bytes.data(), gaps, end, widening);
  });
}

// The styled line's bytes from `to` on, lead excepted; in_blocks as PutRun has it.
template <bool in_blocks>
char* PutStyled(char* to, const PendingLine& pending, std::span<const Gap> gaps,
                std::span<const Mark> marks, std::size_t end, const Widening& widening, bool colour,
                Style& running) {
  const char* const bytes = pending.Bytes().data();
  const std::size_t gap_count = gaps.size();
  // Read for every gap in turn, as shares must be.
  PassShares shares = widening.shares;
  auto extra = [&](std::size_t k, std::size_t blanks) {
    if (shares.Active()) return shares.Next(blanks);
    return widening.per_gap.empty() ? std::size_t{0} : widening.per_gap[k];
  };
  Style shown;  // what the terminal shows: each line begins plain
  auto show = [&](const Style& s) {
    if (!colour || s == shown) return;
    to += WriteStyleSgr(s, to);
    shown = s;
  };
  // Whether show(running) would leave the terminal as it is, known without a compare: the
  // running style stays over most words.
  bool shows_running = false;
  auto show_running = [&] {
    if (shows_running) return;
    show(running);
    shows_running = true;
  };
  // The offset of marks[mi], the next to apply; none left: past every offset.
  constexpr std::size_t kNoMark = ~std::size_t{0};
  std::size_t mi = 0;
  std::size_t next = marks.empty() ? kNoMark : marks[0].offset;
  auto apply_next = [&] {
    const Mark& m = marks[mi++];
    next = mi < marks.size() ? marks[mi].offset : kNoMark;
    if (m.kind == Mark::Kind::kStyle) {
      running = m.style;
      shows_running = false;
    } else {
      const std::string_view escape = pending.EscapeBytes(m);
      to = PutRun<false>(to, escape.data(), escape.size());
    }
  };
  std::size_t at = 0;
  // The characters from `at` to `until`, with the marks among them; inlined, as it runs
  // for every word and the compiler would leave it a call.
  auto text_to = [&](std::size_t until) __attribute__((always_inline)) {
    while (next < until) {
      if (next > at) {
        show_running();
        to = PutRun<in_blocks>(to, bytes + at, next - at);
        at = next;
      }
      apply_next();
    }
    if (until > at) {
      show_running();
      to = PutRun<in_blocks>(to, bytes + at, until - at);
      at = until;
    }
  };
  for (std::size_t k = 0; k < gap_count; ++k) {
    const Gap& g = gaps[k];
    const std::size_t added = extra(k, g.blanks);
    text_to(g.offset);
    if (g.blanks == 0) continue;
    // Most gaps have no mark: their blanks are in the style on both sides.
    if (next > g.End()) {
      show_running();
      to = PutBlanks(to, g.blanks + added);
      at = g.End();
      continue;
    }
    const Style left = running;
    while (next == g.offset) apply_next();
    Style right = running;
    for (std::size_t j = mi; j < marks.size() && marks[j].offset <= g.End(); ++j) {
      if (marks[j].kind == Mark::Kind::kStyle) right = marks[j].style;
    }
    show(left == right ? left : Style());
    shows_running = false;
    to = PutBlanks(to, g.blanks + added);
    while (next <= g.End()) apply_next();
    at = g.End();
  }
  text_to(end);
  while (mi < marks.size()) apply_next();
  if (!shown.Plain()) to = PutRun<false>(to, kStyleReset.data(), kStyleReset.size());
  return to;
}

// The line with style changes or escape sequences, or in a style carried in from the line
// before, which has to be opened; out of line, so that the plain way's prologue stays small.
[[gnu::noinline]] void RenderStyled(const PendingLine& pending, std::span<const Gap> gaps,
                                    std::span<const Mark> marks, std::size_t end,
                                    const Widening& widening, std::string_view lead, bool colour,
                                    Style& running, LineSink& sink, std::string& spare) {
  std::size_t escape_bytes = 0;
  for (const Mark& m : marks) escape_bytes += m.escape_length;
  // While the running style stays, what the terminal shows changes at most twice: to that
  // style, and to plain at the gap where the next change stands.
  const std::size_t sgr_bytes =
      colour ? 2 * (marks.size() + 1) * kMaxStyleSgrBytes + kStyleReset.size() : 0;
  const std::size_t need =
      lead.size() + end + widening.total + escape_bytes + sgr_bytes + 1 + kRenderSlack;
  PutLine(sink, spare, need, [&](char* line) {
    char* const to = PutLead(line, lead);
    if (end <= kMostBlockLine && pending.ReadableBytes() >= end + kBlockBytes) {
      return PutStyled<true>(to, pending, gaps, marks, end, widening, colour, running);
    }
    return PutStyled<false>(to, pending, gaps, marks, end, widening, colour, running);
  });
}

// The bytes of a line that are written, and its gaps among them: gaps at the very end,
// and a break between wide characters there, are not.
struct Written {
  std::size_t end;
  std::size_t gaps;
};
Written WrittenPart(std::span<const Gap> gaps, std::size_t end) noexcept {
  std::size_t count = gaps.size();
  while (count > 0 && gaps[count - 1].End() >= end) {
    end = std::min(end, gaps[count - 1].offset);
    --count;
  }
  return {end, count};
}

// The line that Doubled describes, plain and readable in blocks, written by PutShared:
// its sum takes each gap at `times` its blanks, in both the shares of the last pass and
// the blanks added (whole 2^32 in the sum), less the first and the last gaps' shortfall
// where those gaps are read. False, with nothing done, for any other line.
[[gnu::noinline]] bool RenderDoubled(const PendingLine& pending, const Split& split, std::size_t n,
                                     bool& forward, const LineLead& lead, bool colour,
                                     Style& running, LineSink& sink, std::string& spare) {
  const auto gaps = pending.Gaps().first(split.line_gaps);
  if (split.line_marks != 0 || (colour && !running.Plain())) return false;
  const DoubledLine d = Doubled(gaps, n, forward);
  // A gap gets less than twice `times` its blanks: PutShared takes that many in one block,
  // as it finds no widening longer than a block that its run is not as long as.
  if (d.times == 1 || (2 * d.times - 1) * d.most > kBlockBytes) return false;
  const Written written = WrittenPart(gaps, split.line_end);
  const std::size_t end = written.end;
  const std::size_t gap_count = written.gaps;
  // The last gap's shortfall is taken in front of the last gap written: it must be that one,
  // or one not written.
  if (d.last + 1 < gap_count) return false;
  if (end > kMostBlockLine || pending.ReadableBytes() < end + kBlockBytes) return false;
  const ShareSum last_pass = OnePassSum(d.n, d.g, d.forward);
  const std::uint64_t unit = last_pass.step + (std::uint64_t{1} << 32);
  const ShareSum sum{d.times * last_pass.step + ((d.times - 1) << 32),
                     last_pass.start - d.first_less * unit};
  const std::uint64_t last_less = d.last == 0 || d.last >= gap_count ? 0 : d.last_less * unit;
  const char* const bytes = pending.Bytes().data();
  const std::string_view lead_bytes = end > 0 ? lead.text : lead.trimmed;
  // The last run is put where the sum has it before its shortfall is taken, at most twice
  // that many bytes on: room for that too.
  const std::size_t need = lead_bytes.size() + end + n + 1 + kRenderSlack + 2 * d.last_less;
  PutLine(sink, spare, need, [=](char* line) {
    return PutShared(PutLead(line, lead_bytes), bytes, gaps.data(), gap_count, end, sum, last_less);
  });
  forward = d.next;
  return true;
}

}  // namespace

void RenderLine(const PendingLine& pending, const Split& split, const Widening& widening,
                const LineLead& lead, bool colour, Style& running, LineSink& sink,
                std::string& spare) {
  const auto gaps = pending.Gaps().first(split.line_gaps);
  const auto marks = pending.Marks().first(split.line_marks);
  const auto [end, gap_count] = WrittenPart(gaps, split.line_end);
  const std::string_view lead_bytes = end > 0 ? lead.text : lead.trimmed;
  if (marks.empty() && (!colour || running.Plain())) {
    RenderPlain(pending.Bytes(), pending.ReadableBytes(), gaps.first(gap_count), end, widening,
                lead_bytes, sink, spare);
    return;
  }
  RenderStyled(pending, gaps.first(gap_count), marks, end, widening, lead_bytes, colour, running,
               sink, spare);
}

void RenderUnwidened(const PendingLine& pending, const Split& split, const LineLead& lead,
                     bool colour, Style& running, LineSink& sink, std::string& spare) {
  const auto gaps = pending.Gaps().first(split.line_gaps);
  if (split.line_marks != 0 || (colour && !running.Plain())) {
    const auto [end, gap_count] = WrittenPart(gaps, split.line_end);
    RenderStyled(pending, gaps.first(gap_count), pending.Marks().first(split.line_marks), end, {},
                 end > 0 ? lead.text : lead.trimmed, colour, running, sink, spare);
    return;
  }
  const std::size_t end = WrittenPart(gaps, split.line_end).end;
  if (end > kMostBlockLine || pending.ReadableBytes() < end + kBlockBytes) [[unlikely]] {
    RenderLine(pending, split, {}, lead, colour, running, sink, spare);
    return;
  }
  const char* const bytes = pending.Bytes().data();
  const std::string_view lead_bytes = end > 0 ? lead.text : lead.trimmed;
  PutLine(sink, spare, lead_bytes.size() + end + 1 + kRenderSlack, [=](char* line) {
    char* const to = PutLead(line, lead_bytes);
    CopyBlocksFromOne(reinterpret_cast<std::uint8_t*>(to),
                      reinterpret_cast<const std::uint8_t*>(bytes), static_cast<int>(end));
    return to + end;
  });
}

void RenderJustified(const PendingLine& pending, const Split& split, std::size_t width,
                     bool& forward, Justifier& justifier, const LineLead& lead, bool colour,
                     Style& running, LineSink& sink, std::string& spare) {
  const auto gaps = pending.Gaps().first(split.line_gaps);
  const std::size_t columns = split.line_columns;
  const bool pass_forward = forward;
  const std::size_t blanks = justifier.OnePassPlan(gaps, columns, width, forward);
  if (blanks == 0) {
    if (!RenderDoubled(pending, split, columns < width ? width - columns : 0, forward, lead, colour,
                       running, sink, spare)) {
      RenderLine(pending, split, justifier.PassesPlan(gaps, columns, width, forward), lead, colour,
                 running, sink, spare);
    }
    return;
  }
  const std::size_t added = width - columns;
  if (split.line_marks != 0 || (colour && !running.Plain())) {
    const auto [end, gap_count] = WrittenPart(gaps, split.line_end);
    RenderStyled(pending, gaps.first(gap_count), pending.Marks().first(split.line_marks), end,
                 {{}, added, PassShares(added, blanks, pass_forward)},
                 end > 0 ? lead.text : lead.trimmed, colour, running, sink, spare);
    return;
  }
  // Not a structured binding: a lambda takes these, which some compilers refuse for one.
  const Written written = WrittenPart(gaps, split.line_end);
  const std::size_t end = written.end;
  const std::size_t gap_count = written.gaps;
  const std::string_view lead_bytes = end > 0 ? lead.text : lead.trimmed;
  const char* const bytes = pending.Bytes().data();
  if (end > kMostBlockLine || pending.ReadableBytes() < end + kBlockBytes) [[unlikely]] {
    RenderLine(pending, split, {{}, added, PassShares(added, blanks, pass_forward)}, lead, colour,
               running, sink, spare);
    return;
  }
  const std::size_t need = lead_bytes.size() + end + added + 1 + kRenderSlack;
  const ShareSum sum = OnePassSum(added, blanks, pass_forward);
  PutLine(sink, spare, need, [=](char* line) {
    return PutShared(PutLead(line, lead_bytes), bytes, gaps.data(), gap_count, end, sum);
  });
}

}  // namespace orato::flow
