/*
 * Wraps libvterm so that tests can feed it output and read the result in their own types. Feed
 * writes the bytes, less any unfinished character at the end, and collects the emulator's replies;
 * during that call libvterm runs the functions in VtermCallbacks, which record the cursor's look,
 * use of the alternate screen and the cells written. At reads the stored cells and Pen the current
 * drawing state, both through ColourOf. Callers count rows and columns from 1, while libvterm and
 * damaged_ count from 0, so the shift is made at this boundary.
 */
#include "tests/support/vterm_screen.h"

#include <vterm.h>

namespace orato::testing {

// Static functions, since libvterm's C interface takes plain function pointers; user is the
// VtermScreen registered in the constructor.
struct VtermCallbacks {
  static int Damage(VTermRect rect, void* user) {
    static_cast<VtermScreen*>(user)->MarkDamage(rect.start_row, rect.end_row, rect.start_col,
                                                rect.end_col);
    return 1;
  }
  static int SetTermProp(VTermProp prop, VTermValue* val, void* user) {
    auto* self = static_cast<VtermScreen*>(user);
    switch (prop) {
      case VTERM_PROP_CURSORVISIBLE:
        self->cursor_visible_ = val->boolean != 0;
        break;
      case VTERM_PROP_CURSORSHAPE:
        self->cursor_shape_ = val->number;
        break;
      case VTERM_PROP_CURSORBLINK:
        self->cursor_blink_ = val->boolean != 0;
        break;
      case VTERM_PROP_ALTSCREEN:
        // Only ever set: leaving the alternate screen does not clear it, so a test can still ask
        // after the program has ended.
        if (val->boolean != 0) self->altscreen_used_ = true;
        break;
      default:
        break;
    }
    return 1;
  }
};

namespace {

VtColour ColourOf(const VTermColor& c) {
  VtColour out;
  // Must come first: libvterm keeps the default flags beside the colour's type, so a default
  // colour would otherwise be reported as indexed or RGB.
  if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return out;
  if (VTERM_COLOR_IS_INDEXED(&c)) {
    out.kind = VtColour::Kind::kIndexed;
    out.index = c.indexed.idx;
  } else {
    out.kind = VtColour::Kind::kRgb;
    out.r = c.rgb.red;
    out.g = c.rgb.green;
    out.b = c.rgb.blue;
  }
  return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Has static lifetime because libvterm keeps the pointer, not a copy. Callbacks not set here stay
// null and are skipped.
const VTermScreenCallbacks kScreenCallbacks = [] {
  VTermScreenCallbacks cb{};
  cb.damage = VtermCallbacks::Damage;
  cb.settermprop = VtermCallbacks::SetTermProp;
  return cb;
}();

// libvterm 0.1.4 garbles a UTF-8 character split over two writes, as a read from the
// pseudo-terminal may split it: the start of one is held until the rest comes.
std::size_t CompleteUtf8Length(std::string_view s) {
  // Three bytes back are enough: an unfinished character has at most three of its four bytes.
  for (std::size_t back = 1; back <= 3 && back <= s.size(); ++back) {
    const auto b = static_cast<unsigned char>(s[s.size() - back]);
    if ((b & 0xC0) == 0x80) continue;  // a continuation byte: look further back
    const std::size_t need = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    // For "a" E2 96 the lead byte is found at back 2 but needs 3 bytes, so the length is 1 and E2
    // 96 waits.
    return need > back ? s.size() - back : s.size();
  }
  return s.size();
}

}  // namespace

VtermScreen::VtermScreen(int rows, int cols)
    : rows_(rows), cols_(cols), damaged_(static_cast<std::size_t>(rows * cols), false) {
  vt_ = vterm_new(rows, cols);
  vterm_set_utf8(vt_, 1);
  screen_ = vterm_obtain_screen(vt_);
  state_ = vterm_obtain_state(vt_);
  vterm_screen_set_callbacks(screen_, &kScreenCallbacks, this);
  // Reports each cell as it is written, without merging into larger areas, so that Damaged does
  // not name untouched neighbours.
  vterm_screen_set_damage_merge(screen_, VTERM_DAMAGE_CELL);
  // Without this libvterm has no second buffer and refuses a program's switch to the alternate
  // screen.
  vterm_screen_enable_altscreen(screen_, 1);
  // Comes after the callbacks are registered, so that what the reset reports reaches this object.
  vterm_screen_reset(screen_, 1);
}

VtermScreen::~VtermScreen() {
  vterm_free(vt_);
}

std::string VtermScreen::Feed(std::string_view bytes) {
  held_.append(bytes);
  // Measured on the held bytes and the new ones together, so a character split over several calls
  // goes in whole once its last byte comes.
  const std::size_t complete = CompleteUtf8Length(held_);
  vterm_input_write(vt_, held_.data(), complete);
  held_.erase(0, complete);
  vterm_screen_flush_damage(screen_);
  std::string replies;
  char buffer[256];
  std::size_t n;
  while ((n = vterm_output_read(vt_, buffer, sizeof buffer)) > 0) replies.append(buffer, n);
  return replies;
}

void VtermScreen::Resize(int rows, int cols) {
  rows_ = rows;
  cols_ = cols;
  // Done before vterm_set_size, which may call MarkDamage at once: that indexes damaged_ by the
  // new rows_ and cols_.
  damaged_.assign(static_cast<std::size_t>(rows * cols), false);
  vterm_set_size(vt_, rows, cols);
}

VtCell VtermScreen::At(int row, int col) const {
  VTermScreenCell cell{};
  VTermPos pos{};
  pos.row = row - 1;
  pos.col = col - 1;
  VtCell out;
  // A position outside the screen reads as a default blank, not as an error.
  if (vterm_screen_get_cell(screen_, pos, &cell) == 0) return out;
  // libvterm stores 0 for an empty cell. Only the first code point is taken; combining marks after
  // it are dropped.
  out.ch = cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]);
  out.fg = ColourOf(cell.fg);
  out.bg = ColourOf(cell.bg);
  out.bold = cell.attrs.bold != 0;
  out.underline = cell.attrs.underline != 0;
  out.reverse = cell.attrs.reverse != 0;
  out.blink = cell.attrs.blink != 0;
  return out;
}

std::string VtermScreen::Text(int row, int col, int n) const {
  std::string out;
  for (int c = col; c < col + n && c <= cols_; ++c) AppendUtf8(out, At(row, c).ch);
  return out;
}

int VtermScreen::cursor_row() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(state_, &pos);
  return pos.row + 1;
}

int VtermScreen::cursor_col() const {
  VTermPos pos{};
  vterm_state_get_cursorpos(state_, &pos);
  return pos.col + 1;
}

VtPen VtermScreen::Pen() const {
  VtPen pen;
  VTermValue v{};
  vterm_state_get_penattr(state_, VTERM_ATTR_FOREGROUND, &v);
  pen.fg = ColourOf(v.color);
  vterm_state_get_penattr(state_, VTERM_ATTR_BACKGROUND, &v);
  pen.bg = ColourOf(v.color);
  vterm_state_get_penattr(state_, VTERM_ATTR_BOLD, &v);
  pen.bold = v.boolean != 0;
  vterm_state_get_penattr(state_, VTERM_ATTR_UNDERLINE, &v);
  // Read as a number where the others are booleans, because libvterm tells kinds of underline
  // apart; each kind counts as underlined.
  pen.underline = v.number != 0;
  vterm_state_get_penattr(state_, VTERM_ATTR_REVERSE, &v);
  pen.reverse = v.boolean != 0;
  vterm_state_get_penattr(state_, VTERM_ATTR_BLINK, &v);
  pen.blink = v.boolean != 0;
  return pen;
}

void VtermScreen::ClearDamage() {
  damaged_.assign(damaged_.size(), false);
}

bool VtermScreen::Damaged(int row, int col) const {
  // The position must lie on the screen: unlike At, this makes no range check.
  return damaged_[static_cast<std::size_t>((row - 1) * cols_ + (col - 1))];
}

// Takes libvterm's rectangle as it comes: counted from 0, with the end row and column excluded.
void VtermScreen::MarkDamage(int start_row, int end_row, int start_col, int end_col) {
  for (int r = start_row; r < end_row && r < rows_; ++r) {
    for (int c = start_col; c < end_col && c < cols_; ++c) {
      damaged_[static_cast<std::size_t>(r * cols_ + c)] = true;
    }
  }
}

}  // namespace orato::testing
