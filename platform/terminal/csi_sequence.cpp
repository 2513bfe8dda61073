/*
 * Gathers the body of a control sequence byte by byte and reads numbers back out of it.
 * CsiCollector sorts the bytes into two buffers, and Finished hands them out as views, so the
 * collector must outlive the CsiSequence and not be restarted while it is in use.
 */
#include "orato/platform/terminal/csi_sequence.h"

namespace orato::platform {

int CsiSequence::FieldCount() const {
  if (params.empty()) return 0;
  int n = 1;
  for (char c : params) n += c == ';';
  return n;
}

// Scans from the start on each call: in "38:2;5", field 0 sub 1 is 2 and field 1 sub 0 is 5.
int CsiSequence::Param(int field, int sub, int def) const {
  std::size_t pos = 0;
  for (int f = 0; f < field; ++f) {
    pos = params.find(';', pos);
    if (pos == std::string_view::npos) return def;
    ++pos;
  }
  // In the last field find gives npos, and substr cuts the huge count to what is left.
  const std::string_view text = params.substr(pos, params.find(';', pos) - pos);
  std::size_t at = 0;
  for (int s = 0; s < sub; ++s) {
    at = text.find(':', at);
    if (at == std::string_view::npos) return def;
    ++at;
  }
  int value = 0;
  bool any = false;
  for (; at < text.size() && text[at] != ':'; ++at) {
    if (text[at] < '0' || text[at] > '9') return def;
    // The value ends at 99,999,999 at most, so int cannot overflow; later digits are still checked
    // but dropped.
    if (value < 10'000'000) value = value * 10 + (text[at] - '0');
    any = true;
  }
  return any ? value : def;
}

bool CsiCollector::Collect(std::uint8_t b) {
  const bool param = b >= 0x30 && b <= 0x3F;
  if (!param && !(b >= 0x20 && b <= 0x2F)) return false;
  if (empty()) first_ = b;
  // The limit is on the sum of both sizes, so neither buffer can overrun.
  if (params_size_ + intermediates_size_ >= kMaxBytes) {
    overflow_ = true;
  } else if (param) {
    params_[params_size_++] = static_cast<char>(b);
  } else {
    intermediates_[intermediates_size_++] = static_cast<char>(b);
  }
  return true;
}

CsiSequence CsiCollector::Finished(std::uint8_t final_byte) const {
  CsiSequence s;
  s.params = params();
  s.intermediates = intermediates();
  s.final_byte = final_byte;
  // The marker stays in params too, so field 0 of "?62;4" is not a number and Param gives def.
  if (first_ >= 0x3C && first_ <= 0x3F) s.private_marker = static_cast<char>(first_);
  return s;
}

}  // namespace orato::platform
