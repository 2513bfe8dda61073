// The demonstration: its opening line, the pages, the final prompt and the closing lines.
#pragma once

namespace orato {

void RunDemo();

}  // namespace orato
