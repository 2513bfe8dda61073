#include "orato/flow/flow.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstring>
#include <stdexcept>

#include "orato/flow/escape_reader.h"
#include "orato/flow/grapheme.h"
#include "orato/flow/line_writer.h"
#include "orato/formatter/byte_scan.h"
#include "orato/textbuf/text_functions.h"

namespace orato {
namespace {

// A piece's characters go into the pending text this many bytes at a time at most, so
// that a long piece is broken into lines as it goes.
constexpr std::size_t kRunBytes = 4096;

constexpr std::string_view kNewMark = "@NEW";

// Bytes 0x20 to 0x7E only: no control, no ESC, nothing beyond ASCII.
bool AllPrintableAscii(std::string_view text) noexcept {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  std::size_t i = 0;
  unsigned good = 0xFFFFu;
  for (; i + kBlockBytes <= text.size() && good == 0xFFFFu; i += kBlockBytes) {
    good &= Blocks::InRange(bytes + i, 0x20, 0x7E);
  }
  // The last part of a block read as the whole block that ends with it.
  if (i < text.size() && text.size() >= kBlockBytes) {
    good &= Blocks::InRange(bytes + text.size() - kBlockBytes, 0x20, 0x7E);
    i = text.size();
  }
  if (good != 0xFFFFu) return false;
  unsigned char bad = 0;
  for (const char ch : text.substr(i)) {
    const auto c = static_cast<unsigned char>(ch);
    bad |= static_cast<unsigned char>(c < 0x20) | static_cast<unsigned char>(c >= 0x7F);
  }
  return bad == 0;
}

// Whether the first block of text, or a shorter text, may be printable ASCII: text of other
// bytes mostly shows them early, and is then not copied first to find out.
bool MayBePrintableAscii(std::string_view text) noexcept {
  return text.size() < kBlockBytes ||
         Blocks::ClassifyAscii(reinterpret_cast<const std::uint8_t*>(text.data())).printable ==
             0xFFFFu;
}

// The end of the run of cluster bytes (none a blank, a control, DEL or ESC) that begins at
// p, within limit; high gets the bits of every byte of it, so that bit 7 tells of any byte
// beyond ASCII. The text may be read back to `from`: a last part block is read as the
// whole block that ends with it.
const char* RunEnd(const char* p, const char* limit, const char* from,
                   unsigned char& high) noexcept {
  unsigned any_high = 0;
  // Above the blank and not DEL: printable ASCII, or any byte beyond ASCII; `skip` bytes
  // of the block stand before p.
  const auto scan = [&](const char* at, int skip) -> const char* {
    const auto* block = reinterpret_cast<const std::uint8_t*>(at);
    const unsigned beyond = Blocks::HighBits(block) >> skip;
    const unsigned good = (Blocks::InRange(block, 0x21, 0x7E) >> skip) | beyond;
    const unsigned all = 0xFFFFu >> skip;
    const unsigned stop = ~good & all;
    const unsigned in = stop == 0 ? all : (1u << std::countr_zero(stop)) - 1;
    any_high |= beyond & in;
    return stop == 0 ? nullptr : p + std::countr_zero(stop);
  };
  while (limit - p >= kBlockBytes) {
    if (const char* end = scan(p, 0)) {
      if (any_high != 0) high |= 0x80;
      return end;
    }
    p += kBlockBytes;
  }
  if (p < limit && limit - from >= kBlockBytes) {
    const char* end = scan(limit - kBlockBytes, static_cast<int>(kBlockBytes - (limit - p)));
    if (any_high != 0) high |= 0x80;
    return end != nullptr ? end : limit;
  }
  if (any_high != 0) high |= 0x80;
  while (p < limit && !flow::EndsCluster(static_cast<unsigned char>(*p))) {
    high |= static_cast<unsigned char>(*p);
    ++p;
  }
  return p;
}

// Text that AddText takes: blanks and the bytes of clusters.
bool InText(unsigned char c) noexcept {
  return c >= 0x20 && c != 0x7F;
}

// The end of the text that begins at p and AddText takes, within limit: the first control or
// DEL. Read back to `from` as RunEnd reads.
const char* TextEnd(const char* p, const char* limit, const char* from) noexcept {
  const auto stops = [](const char* at) -> unsigned {
    const auto* block = reinterpret_cast<const std::uint8_t*>(at);
    return Blocks::Below(block, 0x20) | Blocks::Equal(block, 0x7F);
  };
  for (; limit - p >= kBlockBytes; p += kBlockBytes) {
    if (const unsigned stop = stops(p); stop != 0) return p + std::countr_zero(stop);
  }
  if (p < limit && limit - from >= kBlockBytes) {
    const unsigned stop = stops(limit - kBlockBytes) >> (kBlockBytes - (limit - p));
    return stop != 0 ? p + std::countr_zero(stop) : limit;
  }
  while (p < limit && InText(static_cast<unsigned char>(*p))) ++p;
  return p;
}

// The bytes a plain word may hold: printable ASCII other than the blank and '@'.
constexpr auto kWordByte = [] {
  std::array<std::uint8_t, 256> table{};
  for (int c = 0x21; c < 0x7F; ++c) table[static_cast<std::size_t>(c)] = c != '@';
  return table;
}();

std::uint64_t Load8(const char* p) noexcept {
  std::uint64_t v;
  std::memcpy(&v, p, 8);
  return v;
}

std::uint32_t Load4(const char* p) noexcept {
  std::uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// A short word of printable ASCII with no blank and no '@', so that it can hold no mark and
// start no paragraph: the common piece, of kLeast to kMost bytes (1-3, 4-7, 8-16 or 17-64),
// which the caller has told apart. Sixteen bytes at a time, in two halves of eight that
// overlap where the word is shorter, or eight in halves of four, and the shortest through
// the table.
template <std::size_t kLeast, std::size_t kMost>
[[gnu::always_inline]] inline bool PlainWordOf(const char* p, std::size_t n) noexcept {
  const auto word_bytes = [](std::uint64_t first, std::uint64_t second) {
    return Blocks::InRangeBut(first, second, 0x21, 0x7E, '@') == 0xFFFFu;
  };
  if constexpr (kMost < 4) {
    // Byte (n - 1) / 2 rather than the copy's n / 2 (the same bytes are covered), so that
    // the copy's addresses are not held from here, across the word's stores.
    return (kWordByte[static_cast<unsigned char>(p[0])] &
            kWordByte[static_cast<unsigned char>(p[(n - 1) / 2])] &
            kWordByte[static_cast<unsigned char>(p[n - 1])]) != 0;
  } else if constexpr (kMost < 8) {
    return Blocks::InRangeBut8(Load4(p), Load4(p + n - 4), 0x21, 0x7E, '@') == 0xFFu;
  } else if constexpr (kMost <= 16) {
    return word_bytes(Load8(p), Load8(p + n - 8));
  } else {
    // A piece of several words mostly has a blank among its last sixteen bytes.
    if (!word_bytes(Load8(p + n - 16), Load8(p + n - 8))) return false;
    bool good = true;
    for (std::size_t i = 0; i + 16 < n; i += 16) {
      good &= word_bytes(Load8(p + i), Load8(p + i + 8));
    }
    return good;
  }
}

// The way for the lengths of word PlainWordOf tells apart, given the bounds of the one that
// n is in; false for none (empty, or longer than 64).
template <typename Way>
[[gnu::always_inline]] inline bool ByWordLength(std::size_t n, Way&& way) {
  // Each bound tested on n - 1, which the ones before have left above the bound before it.
  const std::size_t below = n - 1;
  if (below < 3) return way.template operator()<1, 3>();
  if (below < 7) return way.template operator()<4, 7>();
  if (below < 16) return way.template operator()<8, 16>();
  if (below < 64) return way.template operator()<17, 64>();
  return false;
}

[[gnu::always_inline]] inline bool PlainWord(std::string_view text) noexcept {
  return ByWordLength(text.size(), [&]<std::size_t kLeast, std::size_t kMost>() {
    return PlainWordOf<kLeast, kMost>(text.data(), text.size());
  });
}

bool IsBlank(unsigned char c) noexcept {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

// The first "@NEW" in text, capitals or not.
std::size_t FindMarkAnyCase(std::string_view text) noexcept {
  for (std::size_t i = 0; i + kNewMark.size() <= text.size(); ++i) {
    bool same = true;
    for (std::size_t j = 0; j < kNewMark.size() && same; ++j) {
      const auto c = static_cast<unsigned char>(text[i + j]);
      same = (c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c) == kNewMark[j];
    }
    if (same) return i;
  }
  return std::string_view::npos;
}

// The blanks of the paragraph indent: more than the width never stand inside a line, so
// that more are not kept.
std::size_t ParagraphBlanks(const FlowOptions& options) noexcept {
  return std::min(options.paragraph_indent, std::max<std::size_t>(options.width, 1));
}

}  // namespace

Flow::Flow(std::ostream& out, Options options)
    : Flow(std::make_unique<flow::StreamLineSink>(out), nullptr, std::move(options)) {}

Flow::Flow(std::FILE* out, Options options)
    : Flow(std::make_unique<flow::FileLineSink>(out), nullptr, std::move(options)) {}

Flow::Flow(LineCallback on_line, Options options)
    : Flow(std::make_unique<flow::CallbackLineSink>(std::move(on_line)), nullptr,
           std::move(options)) {}

Flow::Flow(flow::LineSink& sink, Options options) : Flow(nullptr, &sink, std::move(options)) {}

Flow::Flow(std::unique_ptr<flow::LineSink> owned, flow::LineSink* sink, Options options)
    : owned_sink_(std::move(owned)),
      sink_(owned_sink_ != nullptr ? owned_sink_.get() : sink),
      greedy_(options.long_words),
      best_(options.long_words),
      breaker_(&greedy_) {
  SetOptions(std::move(options));
}

Flow::~Flow() {
  try {
    if (open_) EndParagraph();
  } catch (...) {
    // A sink that throws while the Flow goes away loses the last line, not the program.
  }
}

void Flow::SetOptions(Options options) {
  const auto [first, hanging] =
      LeadBlanks(options, options.first_line_indent, options.hanging_indent);
  const std::size_t outer = options.indent + options.prefix.size();
  // Room for the leads before any change, so that a failure leaves the Flow as it was.
  lead_first_.reserve(outer + first);
  lead_other_.reserve(outer + hanging);
  lead_empty_.reserve(outer);
  options_ = std::move(options);
  greedy_.SetLongWords(options_.long_words);
  best_.SetLongWords(options_.long_words);
  breaker_ = options_.fit == Fit::kBest ? static_cast<flow::BreakChooser*>(&best_) : &greedy_;
  lead_first_.assign(options_.indent, ' ');
  lead_first_ += options_.prefix;
  lead_empty_ = lead_first_;
  while (!lead_empty_.empty() && lead_empty_.back() == ' ') lead_empty_.pop_back();
  lead_other_ = lead_first_;
  lead_first_.append(first, ' ');
  lead_other_.append(hanging, ' ');
  SetLineWidths(first, hanging);
  sentence_extra_ = options_.sentence_spacing == SentenceSpacing::kOne ? 0 : 1;
}

void Flow::SetIndents(std::size_t first_line_indent, std::size_t hanging_indent) {
  const auto [first, hanging] = LeadBlanks(options_, first_line_indent, hanging_indent);
  const std::size_t outer = options_.indent + options_.prefix.size();
  lead_first_.reserve(outer + first);
  lead_other_.reserve(outer + hanging);
  // The leads end in the blanks of their indents: only those change.
  lead_first_.resize(outer + first, ' ');
  lead_other_.resize(outer + hanging, ' ');
  options_.first_line_indent = first_line_indent;
  options_.hanging_indent = hanging_indent;
  SetLineWidths(first, hanging);
}

std::pair<std::size_t, std::size_t> Flow::LeadBlanks(const Options& options,
                                                     std::size_t first_line_indent,
                                                     std::size_t hanging_indent) const {
  // The blanks inside the width leave the text a column, as LineWidth does.
  const std::size_t inside = std::max<std::size_t>(options.width, 1) - 1;
  const std::size_t first = std::min(first_line_indent, inside);
  const std::size_t hanging = std::min(hanging_indent, inside);
  const std::size_t most = lead_first_.max_size();
  const std::size_t deepest = std::max({first, hanging, ParagraphBlanks(options)});
  if (deepest > most || options.prefix.size() > most - deepest ||
      options.indent > most - deepest - options.prefix.size()) {
    throw std::length_error("orato::Flow: indent too large");
  }
  return {first, hanging};
}

void Flow::SetLineWidths(std::size_t first, std::size_t hanging) noexcept {
  // Asked for with every word: worked out once.
  const std::size_t width = std::max<std::size_t>(options_.width, 1);
  line_widths_[0] = width - first;
  line_widths_[1] = width - hanging;
  line_width_ = line_widths_[lines_ == 0 ? 0 : 1];
}

std::size_t Flow::LineWidth() const noexcept {
  return line_width_;
}

std::size_t Flow::JoinBlanks() const noexcept {
  // Without a branch: whether a sentence ended is as good as random.
  return 1 + (static_cast<std::size_t>(ends_sentence_) & sentence_extra_);
}

void Flow::Say(std::string_view text) {
  // Every other call made last, so that a word's way needs no frame of its own; a way for
  // each length of word, so that its copy needs no test of the length again, and each with
  // a frame of its own, so that one takes no registers from the others. A piece longer than
  // any word leaves before.
  if (text.size() - 1 >= word_most_) [[unlikely]] {
    SayPiece(text);
    return;
  }
  ByWordLength(text.size(), [&]<std::size_t kLeast, std::size_t kMost>() {
    SayWord<kLeast, kMost>(text);
    return true;
  });
}

template <std::size_t kLeast, std::size_t kMost>
void Flow::SayWord(std::string_view text) {
  if (PlainWordOf<kLeast, kMost>(text.data(), text.size())) [[likely]] {
    AddWord<kLeast, kMost>(text);
    return;
  }
  SayPiece(text);
}

void Flow::SayPiece(std::string_view text) {
  // Not a plain word in the tail style: no piece of it needs to look again.
  if (!options_.markers) {
    WholePiece(text, style_);
    return;
  }
  MarkedPiece(text, style_, 3, false);
}

void Flow::SayMore(std::string_view text) {
  if (!open_) {
    Say(text);
    return;
  }
  // The style in force is the piece's own, as its escape sequences left it.
  Content(text);
  held_blanks_ = 0;
  pending_.DropAhead();
  ends_sentence_ = piece_glyphs_ && EndsSentence(last_glyph_);
  BreakLinesOfText();
}

void Flow::SayAttr(std::string_view text, const Style& style) {
  // Behind the code that starts the classic formatter's piece, an indent counts only
  // at the text's first byte.
  MarkedPiece(text, style, 1, true);
}

void Flow::SayLn(std::string_view text) {
  if (open_ && text.find_first_not_of(' ') == std::string_view::npos) {
    // As in the classic formatter, the closing join of blanks and a code with nothing
    // after them is no text: the lines are cut from what was pending before it, never
    // because of it, and it adds nothing that shows.
    BreakFullLines(false);
  } else {
    Piece(text, style_);
  }
  EndParagraph();
}

void Flow::SayPara(std::string_view text) {
  SayLn();
  const std::size_t lead = text.find_first_not_of(' ');
  text.remove_prefix(lead == std::string_view::npos ? text.size() : lead);
  std::size_t mark = std::string_view::npos;
  if (options_.markers && text.find(kNewMark) != std::string_view::npos) {
    mark = FindMarkAnyCase(text);
  }
  Piece(text, style_, ParagraphBlanks(options_), mark);
}

void Flow::Flush() {
  if (open_) EndParagraph();
  sink_->Flush();
}

void Flow::MarkedPiece(std::string_view text, const Style& style, int head, bool maybe_word) {
  if (!options_.markers) {
    if (maybe_word) {
      Piece(text, style);
    } else {
      WholePiece(text, style);
    }
    return;
  }
  std::size_t mark = std::string_view::npos;
  if (text.find('@') != std::string_view::npos && text.find(kNewMark) != std::string_view::npos) {
    mark = FindMarkAnyCase(text);
  }
  // Five blanks at one of the first `head` bytes, as the text reads with the mark made the
  // classic five blanks.
  bool starts = false;
  const auto near = static_cast<std::size_t>(head);
  bool blank_near = false;
  if (near == 3 && text.size() >= 3) {
    blank_near = text[0] == ' ' || text[1] == ' ' || text[2] == ' ';
  } else {
    for (std::size_t i = 0; i < near && i < text.size(); ++i) blank_near |= text[i] == ' ';
  }
  if (mark < near + 5 || blank_near) {
    std::uint8_t first[8] = {};
    int length = 0;
    for (std::size_t i = 0; i < text.size() && length < 8;) {
      if (i == mark) {
        for (int b = 0; b < 5 && length < 8; ++b) first[length++] = ' ';
        i += kNewMark.size();
      } else {
        first[length++] = static_cast<std::uint8_t>(text[i++]);
      }
    }
    for (int p = 0; p < head && p + 5 <= length && !starts; ++p) {
      starts = std::all_of(first + p, first + p + 5, [](std::uint8_t b) { return b == ' '; });
    }
  }
  if (starts) SayLn();
  if (maybe_word) {
    Piece(text, style, 0, mark);
  } else {
    WholePiece(text, style, 0, mark);
  }
}

bool Flow::Word(std::string_view text, const Style& style) {
  if (style != tail_style_) return false;
  AddWord(text);
  return true;
}

// Inlined always: for the common piece the call costs as much as the work.
template <std::size_t kLeast, std::size_t kMost>
[[gnu::always_inline]] inline void Flow::AddWord(std::string_view text) {
  // JoinBlanks, or none before the first piece, without a branch: no sentence has ended
  // where no piece is open.
  assert(open_ || !ends_sentence_);
  const std::size_t join = static_cast<std::size_t>(open_) +
                           (static_cast<std::size_t>(ends_sentence_) & sentence_extra_);
  // Every call made last, so that the word's way needs no frame of its own.
  if (!pending_.RoomForWord(join + text.size())) [[unlikely]] {
    AddWordMakingRoom(text);
    return;
  }
  // The steps of Piece, taken at once; what is read of the text is read before any store.
  pending_.AddJoinedWordInRoom<kLeast, kMost>(join, open_, text.data(), text.size());
  open_ = true;
  piece_glyphs_ = true;
  last_glyph_ = static_cast<unsigned char>(text.back());
  ends_sentence_ = EndsSentence(last_glyph_);
  // PastClassicWidth, its counting apart.
  if (pending_.Columns() > LineWidth()) {
    BreakFullLines(false);
  } else if (pending_.Columns() == LineWidth()) [[unlikely]] {
    BreakPastClassicWidth();
  }
}

void Flow::BreakPastClassicWidth() {
  if (pending_.PastClassicWidth(LineWidth())) BreakFullLines(false);
}

void Flow::AddWordMakingRoom(std::string_view text) {
  pending_.MakeRoomForWord(JoinBlanks() + text.size());
  AddWord(text);
}

void Flow::Piece(std::string_view text, const Style& style, std::size_t lead_blanks,
                 std::size_t mark) {
  if (mark == std::string_view::npos && lead_blanks == 0 && PlainWord(text) && Word(text, style)) {
    return;
  }
  WholePiece(text, style, lead_blanks, mark);
}

void Flow::WholePiece(std::string_view text, const Style& style, std::size_t lead_blanks,
                      std::size_t mark) {
  // Printable ASCII in the tail style, the common piece of more than a word: in one step,
  // and otherwise looked at no more as ASCII.
  bool ascii = true;
  if (mark == std::string_view::npos && style == tail_style_ && text.size() <= kRunBytes &&
      MayBePrintableAscii(text) && (open_ || pending_.TakesAscii(lead_blanks))) {
    std::size_t held = lead_blanks;
    if (pending_.AddJoinedText(open_ ? JoinBlanks() : 0, text.data(), text.size(), held)) {
      open_ = true;
      // The held blanks are the text's own trailing ones where it has a character.
      piece_glyphs_ = held < text.size();
      if (piece_glyphs_) last_glyph_ = static_cast<unsigned char>(text[text.size() - held - 1]);
      if (pending_.Bytes().size() > kRunBytes) BreakFullLines(false);
      held_blanks_ = 0;
      pending_.DropAhead();
      ends_sentence_ = piece_glyphs_ && EndsSentence(last_glyph_);
      BreakFullLines(false);
      return;
    }
    ascii = false;
  }
  if (open_) pending_.AddBlanks(JoinBlanks());
  pending_.BeginPiece();
  open_ = true;
  if (style != tail_style_) {
    pending_.AddStyle(style, 0);
    SetTailStyle(style);
  }
  piece_glyphs_ = false;
  held_blanks_ = lead_blanks;
  if (mark == std::string_view::npos) {
    Content(text, ascii);
  } else {
    Content(text.substr(0, mark));
    // The mark keeps the bytes on its two sides apart even where it becomes no blank: an
    // empty escape, which ends the cluster before it.
    pending_.AddEscape({}, held_blanks_);
    held_blanks_ += ParagraphBlanks(options_);
    Content(text.substr(mark + kNewMark.size()));
  }
  // The piece's own trailing blanks go.
  held_blanks_ = 0;
  pending_.DropAhead();
  ends_sentence_ = piece_glyphs_ && EndsSentence(last_glyph_);
  BreakLinesOfText();
}

void Flow::Content(std::string_view text, bool ascii) {
  // Printable ASCII and blanks alone, the common case, in runs of whole blocks. A text of
  // one run is looked at as it is added, a longer one first, so that all of it goes one way.
  if (ascii && pending_.TakesAscii(held_blanks_) &&
      (text.size() <= kRunBytes ? MayBePrintableAscii(text) : AllPrintableAscii(text))) {
    bool taken = true;
    for (std::size_t at = 0; at < text.size(); at += kRunBytes) {
      const std::string_view run = text.substr(at, kRunBytes);
      taken = pending_.AddAsciiText(run.data(), run.size(), held_blanks_);
      if (!taken) break;
      // The held blanks are the run's own trailing ones where it has a character.
      if (held_blanks_ < run.size()) {
        piece_glyphs_ = true;
        last_glyph_ = static_cast<unsigned char>(run[run.size() - held_blanks_ - 1]);
      }
      if (pending_.Bytes().size() > kRunBytes) BreakFullLines(false);
    }
    if (taken) return;
  }
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const auto c = static_cast<unsigned char>(*p);
    if (InText(c)) {
      // Up to the next control, in one step where no line can be taken out of it: within
      // the bytes after which one would be, or up to a blank within them.
      const std::size_t pending = pending_.Bytes().size() + held_blanks_;
      const std::size_t room = kRunBytes - std::min(pending, kRunBytes);
      const char* const limit = static_cast<std::size_t>(end - p) > room ? p + room : end;
      const char* q = TextEnd(p, limit, text.data());
      if (q == limit && q < end && *q != ' ') {
        while (q > p && *q != ' ') --q;
      }
      if (q > p) {
        pending_.AddText(p, static_cast<std::size_t>(q - p), held_blanks_, options_.cjk_breaks);
        const char* glyph = q;
        while (glyph > p && glyph[-1] == ' ') --glyph;
        if (glyph > p) {
          piece_glyphs_ = true;
          last_glyph_ = static_cast<unsigned char>(glyph[-1]);
        }
        p = q;
        continue;
      }
    }
    if (IsBlank(c)) {
      ++held_blanks_;
      ++p;
      continue;
    }
    if (c == flow::kEsc) {
      Escape(p, end);
      continue;
    }
    if (c < 0x20 || c == 0x7F) {
      pending_.AddEscape(std::string_view(p, 1), held_blanks_);
      ++p;
      continue;
    }
    const char* const limit = static_cast<std::size_t>(end - p) > kRunBytes ? p + kRunBytes : end;
    unsigned char high = 0;
    const char* q = RunEnd(p, limit, text.data(), high);
    // A run cut at the limit ends before a byte that begins a character.
    while (q < end && (static_cast<unsigned char>(*q) & 0xC0) == 0x80) {
      high |= static_cast<unsigned char>(*q);
      ++q;
    }
    CommitBlanks();
    pending_.AddGlyphs(p, static_cast<std::size_t>(q - p), high < 0x80, options_.cjk_breaks);
    piece_glyphs_ = true;
    last_glyph_ = static_cast<unsigned char>(q[-1]);
    // Lines are taken out of a long piece as it goes, so that the pending text stays
    // within a line and a run; a piece the classic buffer could hold is taken whole first.
    if (pending_.Bytes().size() > kRunBytes) {
      if (q == end) {
        BreakLinesOfText();
      } else {
        BreakFullLines(false);
      }
    }
    p = q;
  }
}

void Flow::Escape(const char*& p, const char* end) {
  const flow::EscapeSpan span = flow::ScanEscape(p, end);
  if (span.sgr) {
    // A mark even where the style stays: like any escape sequence, it ends the cluster
    // before it.
    Style style = tail_style_;
    flow::ApplySgr(std::string_view(p + 2, span.length - 3), style);
    pending_.AddStyle(style, held_blanks_);
    SetTailStyle(style);
  } else {
    pending_.AddEscape(std::string_view(p, span.length), held_blanks_);
  }
  p += span.length;
}

void Flow::CommitBlanks() {
  if (held_blanks_ == 0) return;
  pending_.AddBlanks(held_blanks_);
  held_blanks_ = 0;
}

void Flow::BreakFullLinesAside(std::size_t unfinished) {
  // Back however the breaking ends, so that no byte said is lost.
  struct PutBack {
    flow::PendingLine& pending;
    ~PutBack() { pending.PutBackUnfinished(); }
  };
  pending_.SetAsideUnfinished(unfinished);
  const PutBack put_back{pending_};
  BreakFullLines(false);
}

void Flow::BreakFullLines(bool paragraph_ends) {
  // A character wider than the line, cut alone, may take the last of the text: it waits,
  // as the last line or the front of the next, so that no empty line follows it.
  const auto takes_the_last = [&](const flow::Split& split) {
    return split.line_columns > LineWidth() && split.rest == pending_.Bytes().size();
  };
  if (paragraph_ends) {
    // Whatever the classic measure left pending goes out in lines of the width.
    while (pending_.Columns() > LineWidth()) {
      const auto split = breaker_->FirstLine(pending_, LineWidth(), true);
      // A chooser that takes nothing ends it.
      if (!split || split->rest == 0 || takes_the_last(*split)) break;
      WriteLine(*split, options_.justify);
      pending_.Drop(*split);
    }
    return;
  }
  // The classic flush: more than a line when the bytes pass the effective width, which
  // also holds for a piece begun past the last column with no characters yet; it stops
  // once what is left is within the effective width measured before the cut, even if
  // that counted codes that have just left with the line.
  for (;;) {
    const std::size_t limit = pending_.ClassicWidth(LineWidth());
    if (pending_.Positions() <= limit) break;
    const auto split = breaker_->FirstLine(pending_, LineWidth(), false);
    // A chooser that takes nothing ends it.
    if (!split || split->rest == 0 || takes_the_last(*split)) break;
    WriteLine(*split, options_.justify);
    pending_.Drop(*split);
    if (pending_.Positions() <= limit) break;
  }
}

void Flow::WriteLine(const flow::Split& split, bool justify) {
  const flow::LineLead lead{lines_ == 0 ? lead_first_ : lead_other_, lead_empty_};
  if (justify) {
    flow::RenderJustified(pending_, split, LineWidth(), forward_, justifier_, lead, options_.colour,
                          line_style_, *sink_, line_);
  } else {
    flow::RenderUnwidened(pending_, split, lead, options_.colour, line_style_, *sink_, line_);
  }
  ++lines_;
  line_width_ = line_widths_[1];
}

void Flow::EndParagraph() {
  BreakFullLines(true);
  WriteLine(pending_.Whole(), false);
  pending_.Clear();
  breaker_->ParagraphEnded();
  open_ = false;
  lines_ = 0;
  line_width_ = line_widths_[0];
  ends_sentence_ = false;
}

}  // namespace orato
