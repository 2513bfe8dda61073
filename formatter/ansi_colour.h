// PC text attributes as ANSI SGR sequences, for output on a character terminal.
#pragma once

#include <cstddef>
#include <cstdint>

#include "orato/platform/pc_attribute.h"
#include "orato/platform/sgr_sequence.h"

namespace orato {

using platform::kMaxSgrBytes;
using platform::kPlainAttr;
using platform::kSgrReset;
using platform::kSgrResetBytes;
using platform::WriteSgrFromReset;

}  // namespace orato
