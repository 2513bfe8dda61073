// A change of the shift-state byte as a terminal reports it, to be applied in its
// place among the keys.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orato::platform {

// The bits under `mask` take their values from `bits`; then the bits of `toggle` flip,
// as the BIOS flips a lock bit at each press of its key, whatever the byte held.
struct ShiftChange {
  std::uint8_t mask = 0;
  std::uint8_t bits = 0;
  std::uint8_t toggle = 0;

  std::uint8_t ApplyTo(std::uint8_t state) const {
    return static_cast<std::uint8_t>(((state & ~mask) | (bits & mask)) ^ toggle);
  }
  friend bool operator==(const ShiftChange&, const ShiftChange&) = default;
};

// A change and how many of the keys decoded from the same input came before it.
// `with_key`: the state that a key's own event reported, which goes with that key and
// never ends a key wait by itself.
struct PlacedShiftChange {
  std::size_t after_keys = 0;
  ShiftChange change;
  bool with_key = false;
  friend bool operator==(const PlacedShiftChange&, const PlacedShiftChange&) = default;
};

}  // namespace orato::platform
