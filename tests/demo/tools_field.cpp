#include "tests/demo/tools_field.h"

#include <optional>
#include <vector>

namespace orato::golden {
namespace {

using platform::Cell;
using platform::kCols;
using platform::kRows;

bool BlankGlyph(std::uint8_t ch) {
  return ch == 0x00 || ch == 0x20 || ch == 0xFF;
}

bool BlankRow(const Screen& s, int row) {
  for (int c = 1; c <= kCols; ++c) {
    if (!BlankGlyph(s.At(row, c).ch)) return false;
  }
  return true;
}

int FirstColumn(const Screen& s, int row) {
  for (int c = 1; c <= kCols; ++c) {
    if (!BlankGlyph(s.At(row, c).ch)) return c;
  }
  return 0;
}

int LastColumn(const Screen& s, int row) {
  for (int c = kCols; c >= 1; --c) {
    if (!BlankGlyph(s.At(row, c).ch)) return c;
  }
  return 0;
}

// A paragraph's words in reading order, one blank (attribute 0) between two words,
// however many blanks or line ends stood there.
std::vector<Cell> Words(const Screen& s, int first, int last) {
  std::vector<Cell> out;
  for (int r = first; r <= last; ++r) {
    bool gap = true;
    for (int c = 1; c <= kCols; ++c) {
      const Cell cell = s.At(r, c);
      if (BlankGlyph(cell.ch)) {
        gap = true;
        continue;
      }
      if (gap && !out.empty()) out.push_back(Cell{' ', 0});
      out.push_back(cell);
      gap = false;
    }
  }
  return out;
}

std::string Chars(const std::vector<Cell>& cells) {
  std::string out;
  for (const Cell& c : cells) out += static_cast<char>(c.ch);
  return out;
}

struct Rows {
  int first = 0;
  int last = 0;
};

// The paragraph (rows without a blank row between them) whose words hold a name.
std::optional<Rows> ParagraphNaming(const Screen& s, Tools tools) {
  for (int r = 1; r <= kRows; ++r) {
    if (BlankRow(s, r)) continue;
    Rows p{r, r};
    while (p.last < kRows && !BlankRow(s, p.last + 1)) ++p.last;
    const std::string words = Chars(Words(s, p.first, p.last));
    for (std::string_view name : {tools.compiler, tools.build_tool}) {
      if (!name.empty() && words.find(name) != std::string::npos) return p;
    }
    r = p.last;
  }
  return std::nullopt;
}

// The name's cells take the attribute of the recorded name's first character.
void Rename(std::vector<Cell>& words, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  const std::size_t at = Chars(words).find(from);
  if (at == std::string::npos) return;
  const std::uint8_t attr = words[at].attr;
  std::vector<Cell> renamed;
  for (char ch : to) {
    const auto byte = static_cast<std::uint8_t>(ch);
    renamed.push_back(BlankGlyph(byte) ? Cell{' ', 0} : Cell{byte, attr});
  }
  words.erase(words.begin() + static_cast<std::ptrdiff_t>(at),
              words.begin() + static_cast<std::ptrdiff_t>(at + from.size()));
  words.insert(words.begin() + static_cast<std::ptrdiff_t>(at), renamed.begin(), renamed.end());
}

bool SameRow(const Screen& a, int ra, const Screen& b, int rb) {
  for (int c = 1; c <= kCols; ++c) {
    if (!(a.At(ra, c) == b.At(rb, c))) return false;
  }
  return true;
}

}  // namespace

Tools RecordedTools(const GoldenFile& file) {
  // Views into the file's own metadata.
  Tools t;
  for (const auto& entry : file.meta) {
    if (entry.first == "compiler") t.compiler = entry.second;
    if (entry.first == "build-tool") t.build_tool = entry.second;
  }
  return t;
}

std::string DifferencesBesideTools(const GoldenFile& want, const Screen& got, Tools built_with,
                                   int limit) {
  const Tools recorded = RecordedTools(want);
  if ((recorded.compiler.empty() && recorded.build_tool.empty()) ||
      (recorded.compiler == built_with.compiler && recorded.build_tool == built_with.build_tool)) {
    return Differences(want.screen, got, limit);
  }
  const std::optional<Rows> w = ParagraphNaming(want.screen, recorded);
  if (!w) return "the recorded screen has no paragraph naming its tools\n";
  const std::optional<Rows> g = ParagraphNaming(got, built_with);
  if (!g) {
    return "no paragraph names " + std::string(built_with.compiler) + " or " +
           std::string(built_with.build_tool) + "\n";
  }

  std::string out;
  int found = 0;
  auto note = [&](const std::string& what) {
    if (found++ < limit) out += what + "\n";
  };

  std::vector<Cell> expected = Words(want.screen, w->first, w->last);
  Rename(expected, recorded.compiler, built_with.compiler);
  Rename(expected, recorded.build_tool, built_with.build_tool);
  const std::vector<Cell> words = Words(got, g->first, g->last);
  if (!(words == expected)) {
    note("the tools paragraph reads\n  " + Chars(words) + "\nwhere\n  " + Chars(expected) +
         "\nis wanted (or a word's colour differs)");
  }
  // Its lines after the first start where the recorded ones do (the first one's start
  // moves with the blanks that justification adds to the paragraph's indent) and all but
  // the last end where the recorded first one does.
  const bool several = w->last > w->first;
  for (int r = g->first; r <= g->last && several; ++r) {
    const int lead = FirstColumn(want.screen, w->first + 1);
    if (r > g->first && FirstColumn(got, r) != lead) {
      note("row " + std::to_string(r) + " of the tools paragraph starts at column " +
           std::to_string(FirstColumn(got, r)) + ", not " + std::to_string(lead));
    }
    const int edge = LastColumn(want.screen, w->first);
    if (r < g->last && LastColumn(got, r) != edge) {
      note("row " + std::to_string(r) + " of the tools paragraph ends at column " +
           std::to_string(LastColumn(got, r)) + ", not " + std::to_string(edge));
    }
  }
  // Rows above it count up from it, rows below down from it: a paragraph a line longer
  // pushes the rows below down, or, at the bottom of the screen, the rows above up.
  for (int k = 1; w->first - k >= 1 && g->first - k >= 1; ++k) {
    if (!SameRow(want.screen, w->first - k, got, g->first - k)) {
      note("row " + std::to_string(g->first - k) + " differs from recorded row " +
           std::to_string(w->first - k) + ":\n want " + want.screen.RowText(w->first - k) +
           "\n  got " + got.RowText(g->first - k));
    }
  }
  for (int k = 1; w->last + k <= kRows && g->last + k <= kRows; ++k) {
    if (!SameRow(want.screen, w->last + k, got, g->last + k)) {
      note("row " + std::to_string(g->last + k) + " differs from recorded row " +
           std::to_string(w->last + k) + ":\n want " + want.screen.RowText(w->last + k) +
           "\n  got " + got.RowText(g->last + k));
    }
  }
  if (got.cursor_row - g->last != want.screen.cursor_row - w->last ||
      got.cursor_col != want.screen.cursor_col ||
      got.cursor_visible != want.screen.cursor_visible) {
    note("the cursor is at row " + std::to_string(got.cursor_row) + ", col " +
         std::to_string(got.cursor_col) + " (recorded: row " +
         std::to_string(want.screen.cursor_row) + ", col " +
         std::to_string(want.screen.cursor_col) + "), or its visibility differs");
  }
  if (found > limit) out += std::to_string(found - limit) + " more\n";
  return out;
}

}  // namespace orato::golden
