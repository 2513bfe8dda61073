// How one input line begins: its indentation, an e-mail quote or comment leader, a list
// marker, and where its text starts. The rules that decide which lines of a paragraph
// belong together live in ParagraphSplitter; this reads one line.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "orato/flow/escape_reader.h"

namespace orato::fmt {

enum class LineKind {
  kBlank,     // nothing but blanks
  kVerbatim,  // kept as it is: a leader with no text, a form feed, only escape sequences,
              // a comment's closing line, a line without the -p prefix
  kText,      // words to reflow
};

// What a line's leader is, to tell whether two lines share it: '>' with the number of
// quote marks, a comment character with the length of its run ("//" is '/' 2), 'p' for
// the -p prefix, or 0 for none. The blanks around it do not count.
struct LeaderKey {
  char kind = 0;
  std::uint32_t count = 0;
  bool operator==(const LeaderKey&) const = default;
};

struct LineShape {
  LineKind kind = LineKind::kBlank;
  std::string lead;  // the bytes before the text, escape sequences left out
  std::size_t lead_columns = 0;
  std::string hang;  // the lead of the lines this one wraps into
  std::size_t hang_columns = 0;
  LeaderKey key;
  bool list_item = false;  // a bullet or an enumerator stands before the text
  std::string_view text;   // the text, trailing blanks gone; a view into the line
  std::string escapes;     // escape sequences met inside the lead, in order
  bool spaced = false;     // the text's blanks stand as the sink's spacing wants: set by the
                           // splitter from its scan, cleared by the readers
  // The readers' own: lead and hang are this many blanks and nothing else, with as many
  // columns and no escapes, which a line of the same indentation keeps; or none.
  static constexpr std::size_t kNoBlankLead = static_cast<std::size_t>(-1);
  std::size_t blank_lead = kNoBlankLead;
};

struct ShapeRules {
  // -p: only lines beginning with it (after blanks) are reflowed, and quotes and comment
  // leaders are not looked for. Empty: they are.
  std::string_view prefix;
};

// Reads line (no line end) into shape. in_c_comment is the state of a C comment block
// (opened by a line starting "/*", closed by one holding "*/"), carried from line to line.
void ReadLineShape(std::string_view line, const ShapeRules& rules, bool* in_c_comment,
                   LineShape* shape);

namespace shape_detail {

inline constexpr std::string_view kBullet = "\xe2\x80\xa2";  // U+2022, one column

// Bytes that may begin a leader, a list marker or a line kept as it is, after the
// indentation: a line whose text begins with any other is read by ReadOrdinaryLine.
inline constexpr std::array<bool, 256> kMayLead = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c <= ' '; ++c) t[c] = true;  // control bytes, the page breaks among them
  for (const char c : std::string_view("/*>#;%-+")) t[static_cast<unsigned char>(c)] = true;
  for (int c = '0'; c <= '9'; ++c) t[c] = true;
  t[static_cast<unsigned char>(kBullet[0])] = true;
  return t;
}();

// Whether text that begins at p, after the indentation, begins with a byte that can begin
// no leader or marker, as most lines do: then the indentation is the lead.
[[gnu::always_inline]] inline bool OrdinaryTextAt(const char* p, const char* end) {
  if (p == end || kMayLead[static_cast<unsigned char>(*p)]) return false;
  // A lowercase letter may be an enumerator: "a." or "b)".
  return !(*p >= 'a' && *p <= 'z' && p + 1 < end &&
           (p[1] == '.' || p[1] == ')' || p[1] == flow::kEsc));
}

}  // namespace shape_detail

// ReadLineShape of a line of nothing (without -p): a blank one. Its lead, none, is a blank
// lead that the next unindented line keeps.
void ReadBlankLine(LineShape* shape);

// ReadIndentedLine's shape where the indentation is not the line before's.
void SetIndentedShape(std::string_view line, std::size_t indent, LineShape* shape);

// ReadLineShape of a line without control bytes or trailing blanks whose first `indent`
// bytes, and no more, are blanks, where its text begins with no leader or marker (most
// lines do), in one step; false, and nothing changed, for any other. Inline, as it runs
// for most lines and its call costs as much as its work.
[[gnu::always_inline]] inline bool ReadIndentedLine(std::string_view line, std::size_t indent,
                                                    const ShapeRules& rules, bool in_c_comment,
                                                    LineShape* s) {
  if (!rules.prefix.empty() || in_c_comment ||
      !shape_detail::OrdinaryTextAt(line.data() + indent, line.data() + line.size())) {
    return false;
  }
  if (s->blank_lead != indent) {
    SetIndentedShape(line, indent, s);
    return true;
  }
  // The indentation of the line before: only the text is new.
  s->spaced = false;
  s->kind = LineKind::kText;
  s->key = {};
  s->list_item = false;
  s->text = line.substr(indent);
  return true;
}

// The display width of a lead's bytes, starting at column 0: tab stops every eight
// columns, a UTF-8 character one column.
std::size_t LeadColumns(std::string_view lead, std::size_t from_column = 0);

}  // namespace orato::fmt
