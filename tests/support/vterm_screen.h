// An independent terminal emulator (libvterm) that a program's output is fed into, so
// that tests read what a user would see: cell by cell glyph, colours and attributes,
// the cursor, and the replies the terminal sends back to queries.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;
struct VTermState;

namespace orato::testing {

struct VtColour {
  enum class Kind : std::uint8_t { kDefault, kIndexed, kRgb };
  Kind kind = Kind::kDefault;
  int index = 0;                     // when indexed
  std::uint8_t r = 0, g = 0, b = 0;  // when RGB
  friend bool operator==(const VtColour&, const VtColour&) = default;
};

struct VtCell {
  char32_t ch = U' ';  // a never-written cell reads as a blank
  VtColour fg, bg;
  bool bold = false;
  bool underline = false;
  bool reverse = false;
  bool blink = false;
};

// What the pen holds now: what the next text would be written in.
struct VtPen {
  VtColour fg, bg;
  bool bold = false, underline = false, reverse = false, blink = false;
};

class VtermScreen {
 public:
  VtermScreen(int rows, int cols);
  ~VtermScreen();
  VtermScreen(const VtermScreen&) = delete;
  VtermScreen& operator=(const VtermScreen&) = delete;

  // Takes program output; returns what the terminal answers.
  std::string Feed(std::string_view bytes);
  void Resize(int rows, int cols);

  int rows() const { return rows_; }
  int cols() const { return cols_; }
  // Rows and columns count from 1.
  VtCell At(int row, int col) const;
  // The row's glyphs from col, n of them, in UTF-8.
  std::string Text(int row, int col = 1, int n = 80) const;

  int cursor_row() const;
  int cursor_col() const;
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_shape() const { return cursor_shape_; }  // VTERM_PROP_CURSORSHAPE_*
  bool cursor_blinks() const { return cursor_blink_; }
  bool alternate_screen_used() const { return altscreen_used_; }
  VtPen Pen() const;

  // Cells written since the last ClearDamage.
  void ClearDamage();
  bool Damaged(int row, int col) const;

 private:
  void MarkDamage(int start_row, int end_row, int start_col, int end_col);

  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermState* state_ = nullptr;
  int rows_;
  int cols_;
  bool cursor_visible_ = true;
  int cursor_shape_ = 1;
  bool cursor_blink_ = true;
  bool altscreen_used_ = false;
  std::vector<bool> damaged_;
  std::string held_;  // the start of a character that the next output completes

  friend struct VtermCallbacks;
};

}  // namespace orato::testing
