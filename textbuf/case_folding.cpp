/*
 * Folds bytes to capitals through a 256-entry table built at compile time, so each byte costs one
 * lookup. Both forms share the table; the text form rewrites its own by-value copy and leaves the
 * length as it was.
 */
#include "orato/textbuf/case_folding.h"

#include <array>

namespace orato {
namespace {

// Code page 437 letters: accented small vowels without a capital form lose the accent.
constexpr std::array<std::uint8_t, 256> MakeFoldTable() {
  std::array<std::uint8_t, 256> t{};
  // Starts with every byte mapping to itself, so one that no later step names, such as 0x9B, is
  // left unchanged.
  for (int c = 0; c < 256; ++c) t[c] = static_cast<std::uint8_t>(c);
  for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<std::uint8_t>(c - 0x20);
  struct Fold {
    std::uint8_t to;
    std::uint8_t from[4];
    // Number of entries of from in use. The others are zero, and folding them too would turn byte
    // 0 into a letter.
    int n;
  };
  constexpr Fold folds[] = {
      {'A', {0x83, 0x85, 0xA0, 0xA6}, 4},
      {'E', {0x88, 0x89, 0x8A}, 3},
      {'I', {0x8B, 0x8C, 0x8D, 0xA1}, 4},
      {'O', {0x93, 0x95, 0xA2, 0xA7}, 4},
      {'U', {0x96, 0x97, 0xA3}, 3},
      {'Y', {0x98}, 1},
      {0x80, {0x87}, 1},
      {0x8E, {0x84}, 1},
      {0x8F, {0x86}, 1},
      {0x90, {0x82}, 1},
      {0x92, {0x91}, 1},
      {0x99, {0x94}, 1},
      {0x9A, {0x81}, 1},
      {0xA5, {0xA4}, 1},
  };
  for (const Fold& f : folds)
    for (int i = 0; i < f.n; ++i) t[f.from[i]] = f.to;
  return t;
}

constexpr std::array<std::uint8_t, 256> kFold = MakeFoldTable();

}  // namespace

std::uint8_t FoldToUpper(std::uint8_t c) {
  return kFold[c];
}

Text FoldToUpper(Text text) {
  std::uint8_t* b = text.Bytes();
  for (int i = 0; i < text.Length(); ++i) b[i] = kFold[b[i]];
  return text;
}

}  // namespace orato
