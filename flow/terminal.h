// What a program asks about the terminal it writes to.
#pragma once

#include <cstddef>

namespace orato {

// The terminal's width: its window size (TIOCGWINSZ) when fd is a terminal, else a
// positive COLUMNS from the environment, else 80.
std::size_t TerminalColumns(int fd) noexcept;

// Whether to write colour to fd: it is a terminal and NO_COLOR is unset or empty.
bool ColourWanted(int fd) noexcept;

}  // namespace orato
