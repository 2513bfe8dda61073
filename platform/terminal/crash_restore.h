// A crash (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT), or another signal whose default
// dumps core (SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ), must not leave the terminal raw and
// without a cursor. The handler gives the terminal back with async-signal-safe
// calls only (one write of a prepared sequence, tcsetattr), then lets the signal take
// the action it had before.
#pragma once

#include <termios.h>

#include <string_view>

namespace orato::platform {

void InstallCrashRestore(int input_fd, int output_fd, const termios& saved);

// The bytes a crash writes; replaced after every frame (the cursor's place changes).
void SetCrashRestoreSequence(std::string_view bytes);

// The terminal has been given back: a crash now leaves it alone.
void DisarmCrashRestore();
// Taken again (after a stop): a crash gives it back again.
void ArmCrashRestore();

}  // namespace orato::platform
