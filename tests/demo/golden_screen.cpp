/*
 * Turns a PC screen into a readable text file and back, and reports where two screens differ.
 * Format writes comment lines, then the cursor line, then 25 rows of glyphs and hex attributes;
 * Parse reads the same order line by line and gives an error naming the place where a line does
 * not fit. Glyphs and bytes convert through one table, used by index when writing and by search
 * when reading. Load and Save add the file access around these two.
 */
#include "tests/demo/golden_screen.h"

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace orato::golden {
namespace {

using platform::kCols;
using platform::kRows;

// The index is the byte, so the order is part of the file format. Entries must stay distinct,
// since ByteOfGlyph takes the first match; bytes 0 and 255 have glyphs of their own, apart from
// the plain space of byte 32.
constexpr std::array<const char*, 256> kGlyphs = {
    "␀", "☺", "☻",  "♥",      "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼", "►",  "◄",
    "↕", "‼", "¶",  "§",      "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼", " ", "!", "\"", "#",
    "$", "%", "&",  "'",      "(", ")", "*", "+", ",", "-", ".", "/", "0", "1", "2", "3", "4",  "5",
    "6", "7", "8",  "9",      ":", ";", "<", "=", ">", "?", "@", "A", "B", "C", "D", "E", "F",  "G",
    "H", "I", "J",  "K",      "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X",  "Y",
    "Z", "[", "\\", "]",      "^", "_", "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j",  "k",
    "l", "m", "n",  "o",      "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|",  "}",
    "~", "⌂", "Ç",  "ü",      "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä",  "Å",
    "É", "æ", "Æ",  "ô",      "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ", "á",  "í",
    "ó", "ú", "ñ",  "Ñ",      "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»", "░", "▒", "▓",  "│",
    "┤", "╡", "╢",  "╖",      "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐", "└", "┴", "┬", "├", "─",  "┼",
    "╞", "╟", "╚",  "╔",      "╩", "╦", "╠", "═", "╬", "╧", "╨", "╤", "╥", "╙", "╘", "╒", "╓",  "╫",
    "╪", "┘", "┌",  "█",      "▄", "▌", "▐", "▀", "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ",  "Θ",
    "Ω", "δ", "∞",  "φ",      "ε", "∩", "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·",  "√",
    "ⁿ", "²", "■",  "\u00a0",
};

constexpr std::string_view kSeparator = " | ";
// The width 9 keeps sscanf within ParseCursor's ten-byte state buffer, terminator included; change
// the two together.
constexpr std::string_view kCursorFormat = "cursor: row %d, col %d, %9s";

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The length of the UTF-8 sequence that starts with `lead`, or 0 for a stray byte.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 0;
}

bool ByteOfGlyph(std::string_view glyph, std::uint8_t& out) {
  for (int b = 0; b < 256; ++b) {
    if (glyph == kGlyphs[b]) {
      out = static_cast<std::uint8_t>(b);
      return true;
    }
  }
  return false;
}

std::string RowLine(const Screen& s, int row) {
  std::string line;
  for (int c = 1; c <= kCols; ++c) line += Glyph(s.At(row, c).ch);
  line += kSeparator;
  char hex[3];
  for (int c = 1; c <= kCols; ++c) {
    std::snprintf(hex, sizeof hex, "%02x", s.At(row, c).attr);
    line += hex;
  }
  return line;
}

std::string CursorLine(const Screen& s) {
  return "cursor: row " + std::to_string(s.cursor_row) + ", col " + std::to_string(s.cursor_col) +
         (s.cursor_visible ? ", visible" : ", hidden");
}

bool ParseRow(std::string_view line, int row, Screen& s, std::string& error) {
  // Counts bytes, not columns: a glyph takes one to three of them, so a row of 80 has no fixed
  // byte length.
  std::size_t i = 0;
  for (int c = 1; c <= kCols; ++c) {
    const int n = i < line.size() ? SequenceLength(static_cast<unsigned char>(line[i])) : 0;
    std::uint8_t ch = 0;
    if (n == 0 || i + n > line.size() || !ByteOfGlyph(line.substr(i, n), ch)) {
      error =
          "row " + std::to_string(row) + ": no code-page-437 glyph at column " + std::to_string(c);
      return false;
    }
    s.At(row, c).ch = ch;
    i += n;
  }
  if (line.substr(i, kSeparator.size()) != kSeparator) {
    error = "row " + std::to_string(row) + ": \" | \" expected after 80 characters";
    return false;
  }
  i += kSeparator.size();
  // The separator matched, so i is at most the line's size and the unsigned subtraction cannot
  // wrap.
  if (line.size() - i != 2 * kCols) {
    error = "row " + std::to_string(row) + ": 160 hex digits expected";
    return false;
  }
  for (int c = 1; c <= kCols; ++c, i += 2) {
    const int hi = HexDigit(line[i]), lo = HexDigit(line[i + 1]);
    if (hi < 0 || lo < 0) {
      error = "row " + std::to_string(row) + ": bad attribute at column " + std::to_string(c);
      return false;
    }
    s.At(row, c).attr = static_cast<std::uint8_t>(hi << 4 | lo);
  }
  return true;
}

bool ParseCursor(std::string_view line, Screen& s) {
  int row = 0, col = 0;
  char state[10] = {};
  const std::string copy(line);
  if (std::sscanf(copy.c_str(), kCursorFormat.data(), &row, &col, state) != 3) return false;
  const std::string_view st(state);
  if (st != "visible" && st != "hidden") return false;
  // sscanf forgives extra blanks and trailing text, so the values are written out again and must
  // give the very same line; "row 07" fails because it comes back as "row 7".
  if (CursorLine(Screen{{}, row, col, st == "visible"}) != line) return false;
  s.cursor_row = row;
  s.cursor_col = col;
  s.cursor_visible = st == "visible";
  return true;
}

// "# key: value" with a key of small letters, digits and dashes.
bool ParseMeta(std::string_view line, std::string& key, std::string& value) {
  if (line.substr(0, 2) != "# ") return false;
  const std::size_t colon = line.find(": ", 2);
  if (colon == std::string_view::npos || colon == 2) return false;
  // Keeps Format's fixed heading from being taken as data: its first line has a ": ", but the text
  // before it holds capitals and blanks. The heading's other two lines have no ": " and drop out
  // above.
  for (char c : line.substr(2, colon - 2)) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  key = std::string(line.substr(2, colon - 2));
  value = std::string(line.substr(colon + 2));
  return true;
}

}  // namespace

std::string Screen::RowText(int row, int col, int n) const {
  // Gives raw code page bytes, not UTF-8, and stops at column 80 when n runs past it.
  std::string s;
  for (int c = col; c < col + n && c <= kCols; ++c) s += static_cast<char>(At(row, c).ch);
  return s;
}

Screen FromPc(const platform::PcScreen& pc) {
  Screen s;
  s.cells = pc.Cells();
  s.cursor_row = pc.CursorRow();
  s.cursor_col = pc.CursorCol();
  s.cursor_visible = !pc.CursorHidden();
  return s;
}

std::string GoldenFile::Meta(std::string_view key) const {
  for (const auto& [k, v] : meta) {
    if (k == key) return v;
  }
  return "";
}

// Replaces in place, so the order of the lines survives a rewrite; when a file repeats a key, the
// last value wins.
void GoldenFile::SetMeta(std::string key, std::string value) {
  for (auto& [k, v] : meta) {
    if (k == key) {
      v = std::move(value);
      return;
    }
  }
  meta.emplace_back(std::move(key), std::move(value));
}

std::string_view Glyph(std::uint8_t ch) {
  return kGlyphs[ch];
}

std::string Format(const GoldenFile& file) {
  std::string out =
      "# Orato golden screen, 80 x 25. Each row: its characters (code page 437 as UTF-8),\n"
      "# \" | \", then each cell's attribute in hex (bits 0-3 foreground, 4-6 background,\n"
      "# 7 blink).\n";
  for (const auto& [k, v] : file.meta) out += "# " + k + ": " + v + "\n";
  out += CursorLine(file.screen) + "\n";
  for (int r = 1; r <= kRows; ++r) out += RowLine(file.screen, r) + "\n";
  return out;
}

bool Parse(std::string_view text, GoldenFile& out, std::string& error) {
  // Filled apart and moved to out only at the end, so a failed parse leaves out as it was.
  GoldenFile file;
  bool have_cursor = false;
  int row = 0;
  int line_no = 0;
  while (!text.empty()) {
    const std::size_t nl = text.find('\n');
    std::string_view line = text.substr(0, nl);
    // A newline at the very end leaves nothing to read, so it adds no empty line; a last line
    // without one is read too.
    text = nl == std::string_view::npos ? std::string_view() : text.substr(nl + 1);
    ++line_no;
    // Once the cursor line is past, # is no longer a comment mark, because a screen row may itself
    // begin with that character.
    if (!have_cursor && line.substr(0, 1) == "#") {
      std::string key, value;
      if (ParseMeta(line, key, value)) file.SetMeta(std::move(key), std::move(value));
      continue;
    }
    if (!have_cursor) {
      if (!ParseCursor(line, file.screen)) {
        error = "line " + std::to_string(line_no) + ": cursor line expected";
        return false;
      }
      have_cursor = true;
      continue;
    }
    if (++row > kRows) {
      error = "line " + std::to_string(line_no) + ": more than 25 rows";
      return false;
    }
    if (!ParseRow(line, row, file.screen, error)) return false;
  }
  if (row != kRows) {
    error = "25 rows expected, found " + std::to_string(row);
    return false;
  }
  out = std::move(file);
  return true;
}

bool Load(const std::string& path, GoldenFile& out, std::string& error) {
  // Binary mode keeps line ends untranslated; Parse splits at LF alone, so a CR would stay in the
  // cursor line and get it rejected.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot be read";
    return false;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (!Parse(text.str(), out, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

bool Save(const std::string& path, const GoldenFile& file, std::string& error) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << Format(file);
  // Closing flushes, so a write that fails only then, as on a full disk, still shows in the check
  // below.
  out.close();
  if (!out) {
    error = path + ": cannot be written";
    return false;
  }
  return true;
}

// Returns an empty string for equal screens. limit counts differing rows: with 3, a fourth one
// adds only the closing note.
std::string Differences(const Screen& want, const Screen& got, int limit) {
  std::string out;
  if (want.cursor_row != got.cursor_row || want.cursor_col != got.cursor_col ||
      want.cursor_visible != got.cursor_visible) {
    out += "want " + CursorLine(want) + "\n got " + CursorLine(got) + "\n";
  }
  int shown = 0;
  for (int r = 1; r <= kRows; ++r) {
    std::string marks;
    bool differs = false;
    for (int c = 1; c <= kCols; ++c) {
      const bool d = !(want.At(r, c) == got.At(r, c));
      differs = differs || d;
      // One mark per column, lined up under the characters by the six blanks put before it; a cell
      // that differs only in attribute is marked as well.
      marks += d ? '^' : ' ';
    }
    if (!differs) continue;
    if (++shown > limit) {
      out += "(more rows differ)\n";
      break;
    }
    out += "row " + std::to_string(r) + ":\n want " + RowLine(want, r) + "\n  got " +
           RowLine(got, r) + "\n      " + marks + "\n";
  }
  return out;
}

}  // namespace orato::golden
