#include "orato/orato-fmt/line_shape.h"

#include <array>

#include "orato/flow/escape_reader.h"

namespace orato::fmt {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

using shape_detail::kBullet;
using shape_detail::OrdinaryTextAt;
constexpr std::size_t kMaxEnumeratorDigits = 3;  // a year that begins a line is no item

class Reader {
 public:
  Reader(std::string_view line, LineShape* shape) : line_(line), s_(shape) {}

  bool AtEnd() const { return i_ >= line_.size(); }
  char At(std::size_t k) const { return i_ + k < line_.size() ? line_[i_ + k] : '\0'; }
  bool BlankOrEndAt(std::size_t k) const { return i_ + k >= line_.size() || IsBlank(At(k)); }
  std::string_view Rest() const { return line_.substr(i_); }

  // Blanks go to the lead, escape sequences aside.
  void Blanks() {
    while (!AtEnd()) {
      if (IsBlank(line_[i_])) {
        std::size_t n = 1;
        while (i_ + n < line_.size() && IsBlank(line_[i_ + n])) ++n;
        Take(n);
      } else if (line_[i_] == flow::kEsc) {
        const std::size_t n = flow::ScanEscape(Rest().data(), Rest().data() + Rest().size()).length;
        s_->escapes.append(line_.substr(i_, n));
        i_ += n;
      } else {
        break;
      }
    }
  }
  void Take(std::size_t n) {
    s_->lead.append(line_.substr(i_, n));
    i_ += n;
  }
  std::size_t RunOf(char c) const {
    std::size_t n = 0;
    while (i_ + n < line_.size() && line_[i_ + n] == c) ++n;
    return n;
  }

 private:
  std::string_view line_;
  LineShape* s_;
  std::size_t i_ = 0;
};

// Quote marks: '>' runs, blanks between them allowed.
bool ReadQuote(Reader& r, LineShape* s) {
  if (r.At(0) != '>') return false;
  while (r.At(0) == '>') {
    r.Take(1);
    ++s->key.count;
    r.Blanks();
  }
  s->key.kind = '>';
  return true;
}

// A comment leader followed by a blank or the line end: # ; % runs, // and -- runs.
bool ReadCommentLeader(Reader& r, LineShape* s) {
  const char c = r.At(0);
  const std::size_t run = r.RunOf(c);
  const bool leader = c == '#' || c == ';' || c == '%' || ((c == '/' || c == '-') && run >= 2);
  if (!leader || !r.BlankOrEndAt(run)) return false;
  r.Take(run);
  s->key = {c, static_cast<std::uint32_t>(run)};
  return true;
}

// A bullet or an enumerator (1. 2) a.) and the blank after it.
std::size_t ListMarkerLength(const Reader& r) {
  const char c = r.At(0);
  if ((c == '-' || c == '*' || c == '+') && IsBlank(r.At(1))) return 1;
  if (r.Rest().starts_with(kBullet) && IsBlank(r.At(kBullet.size()))) return kBullet.size();
  std::size_t n = 0;
  while (n < kMaxEnumeratorDigits && IsDigit(r.At(n))) ++n;
  if (n == 0 && c >= 'a' && c <= 'z') n = 1;
  if (n > 0 && (r.At(n) == '.' || r.At(n) == ')') && IsBlank(r.At(n + 1))) return n + 1;
  return 0;
}

// "/*" or "/**": the bytes of a C comment's opening.
std::size_t CommentOpening(const Reader& r) {
  const std::string_view rest = r.Rest();
  const std::size_t stars_end = rest.find_first_not_of('*', 2);
  return stars_end == rest.npos ? rest.size() : stars_end;
}

bool OnlyPageBreaks(std::string_view text) {
  return text.find_first_not_of(" \t\f\v") == std::string_view::npos;
}

}  // namespace

std::size_t LeadColumns(std::string_view lead, std::size_t from_column) {
  std::size_t col = from_column;
  for (const char c : lead) {
    if (c == '\t') {
      col = (col / 8 + 1) * 8;
    } else if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) {
      ++col;
    }
  }
  return col;
}

namespace {

// What every reading of a line starts from: no lead, no leader, no text yet.
void ClearShape(LineKind kind, LineShape* s) {
  s->kind = kind;
  s->blank_lead = LineShape::kNoBlankLead;
  s->lead.clear();
  s->escapes.clear();
  s->key = {};
  s->list_item = false;
  s->text = {};
}

}  // namespace

void ReadBlankLine(LineShape* s) {
  s->spaced = false;
  ClearShape(LineKind::kBlank, s);
  s->hang.clear();
  s->lead_columns = s->hang_columns = 0;
  s->blank_lead = 0;
}

namespace {

// ReadLineShape of a line without escape sequences.
void ReadPlainShape(std::string_view line, const ShapeRules& rules, bool* in_c_comment,
                    LineShape* s) {
  ClearShape(LineKind::kText, s);

  Reader r(line, s);
  bool c_opening = false;
  std::size_t outer = 0;  // bytes of the lead before the leader
  if (!rules.prefix.empty()) {
    if (!line.starts_with(rules.prefix)) r.Blanks();
    if (!r.Rest().starts_with(rules.prefix)) {
      s->kind = LineKind::kVerbatim;
      return;
    }
    r.Take(rules.prefix.size());
    s->key = {'p', 0};
  } else {
    r.Blanks();
    outer = s->lead.size();
    if (*in_c_comment && r.Rest().starts_with("*/")) {
      *in_c_comment = false;
      s->kind = LineKind::kVerbatim;
      return;
    } else if (*in_c_comment && r.At(0) == '*' && r.BlankOrEndAt(1)) {
      r.Take(1);
      s->key = {'*', 1};
    } else if (r.Rest().starts_with("/*") && r.BlankOrEndAt(CommentOpening(r))) {
      r.Take(CommentOpening(r));
      s->key = {'*', 1};
      c_opening = true;
    } else if (!ReadQuote(r, s)) {
      ReadCommentLeader(r, s);
    }
  }
  r.Blanks();
  if (s->key.kind == '*' || *in_c_comment) *in_c_comment = r.Rest().find("*/") == r.Rest().npos;

  if (r.AtEnd() || OnlyPageBreaks(r.Rest())) {
    const bool blank = r.AtEnd() && s->key.kind == 0 && s->escapes.empty();
    s->kind = blank ? LineKind::kBlank : LineKind::kVerbatim;
    return;
  }
  const std::size_t before_marker = s->lead.size();
  const std::size_t marker = ListMarkerLength(r);
  if (marker > 0) {
    r.Take(marker);
    r.Blanks();
    s->list_item = true;
  }
  s->text = r.Rest();
  s->lead_columns = LeadColumns(s->lead);
  if (s->list_item || c_opening) {
    // Later lines hang under the text: a list item's marker, or "/*", becomes blanks.
    const std::size_t keep = s->list_item ? before_marker : outer;
    s->hang.assign(s->lead, 0, keep);
    if (c_opening) s->hang += " *";
    const std::size_t used = LeadColumns(s->hang);
    s->hang.append(s->lead_columns > used ? s->lead_columns - used : 1, ' ');
  } else {
    s->hang = s->lead;
  }
  s->hang_columns = LeadColumns(s->hang);
}

// The shape of an ordinary line whose text begins at text_start; escapes and tabs: the
// indentation holds some.
void SetOrdinaryShape(std::string_view line, std::size_t text_start, bool escapes, bool tabs,
                      LineShape* s) {
  s->kind = LineKind::kText;
  s->key = {};
  s->list_item = false;
  s->text = line.substr(text_start);
  s->escapes.clear();
  if (!escapes && !tabs) {
    // Blanks alone, or nothing, as in most lines.
    if (s->blank_lead == text_start) return;
    s->lead.assign(text_start, ' ');
    s->hang.assign(text_start, ' ');
    s->lead_columns = s->hang_columns = text_start;
    s->blank_lead = text_start;
    return;
  }
  s->blank_lead = LineShape::kNoBlankLead;
  if (!escapes) {
    s->lead.assign(line.data(), text_start);
  } else {
    const char* const end = line.data() + line.size();
    s->lead.clear();
    for (const char* q = line.data(); q < line.data() + text_start;) {
      if (*q == flow::kEsc) {
        const std::size_t n = flow::ScanEscape(q, end).length;
        s->escapes.append(q, n);
        q += n;
      } else {
        s->lead += *q++;
      }
    }
  }
  s->lead_columns = LeadColumns(s->lead);
  s->hang = s->lead;
  s->hang_columns = s->lead_columns;
}

// The shape of a line for which OrdinaryTextAt holds, read in one pass over the
// indentation alone, with the result ReadPlainShape and the escape pass would give; false,
// and nothing changed, for any other line.
bool ReadOrdinaryLine(std::string_view line, const ShapeRules& rules, bool in_c_comment,
                      LineShape* s) {
  if (!rules.prefix.empty() || in_c_comment) return false;
  const char* const end = line.data() + line.size();
  const char* p = line.data();
  bool escapes = false;
  bool tabs = false;
  while (p < end && (IsBlank(*p) || *p == flow::kEsc)) {
    if (*p == flow::kEsc) {
      escapes = true;
      p += flow::ScanEscape(p, end).length;
    } else {
      tabs |= *p++ == '\t';
    }
  }
  if (!OrdinaryTextAt(p, end)) return false;
  SetOrdinaryShape(line, static_cast<std::size_t>(p - line.data()), escapes, tabs, s);
  return true;
}

}  // namespace

void SetIndentedShape(std::string_view line, std::size_t indent, LineShape* s) {
  s->spaced = false;
  SetOrdinaryShape(line, indent, /*escapes=*/false, /*tabs=*/false, s);
}

void ReadLineShape(std::string_view line, const ShapeRules& rules, bool* in_c_comment,
                   LineShape* s) {
  s->spaced = false;
  while (!line.empty() && IsBlank(line.back())) line.remove_suffix(1);
  if (line.empty() && rules.prefix.empty()) {
    ReadBlankLine(s);  // as ReadPlainShape reads it, in one step
    return;
  }
  if (ReadOrdinaryLine(line, rules, *in_c_comment, s)) return;
  if (line.find(flow::kEsc) == std::string_view::npos) {
    ReadPlainShape(line, rules, in_c_comment, s);
    return;
  }
  // The shape is read through escape sequences, so that colours never change it: from the
  // line without them. Those in front of the text go in front of it.
  thread_local std::string plain;
  plain.clear();
  const char* const end = line.data() + line.size();
  for (std::size_t i = 0; i < line.size();) {
    if (line[i] == flow::kEsc) {
      i += flow::ScanEscape(line.data() + i, end).length;
    } else {
      plain += line[i++];
    }
  }
  ReadPlainShape(plain, rules, in_c_comment, s);
  if (s->kind != LineKind::kText) {
    if (s->kind == LineKind::kBlank) s->kind = LineKind::kVerbatim;  // only escape sequences
    return;
  }
  const auto text_start = static_cast<std::size_t>(s->text.data() - plain.data());
  std::size_t i = 0;
  for (std::size_t k = 0; i < line.size();) {
    if (line[i] == flow::kEsc) {
      const std::size_t n = flow::ScanEscape(line.data() + i, end).length;
      s->escapes.append(line.substr(i, n));
      i += n;
    } else if (k == text_start) {
      break;
    } else {
      ++k;
      ++i;
    }
  }
  s->text = line.substr(i);
}

}  // namespace orato::fmt
