// The run-time's exit chain and its ways of ending the program.
#pragma once

namespace orato::platform {

using ExitProc = void (*)();

// The one head slot. A handler that installs itself keeps the old head and puts it
// back when it runs, so that the chain goes on.
ExitProc ExitChainHead();
void SetExitChainHead(ExitProc proc);

// Takes the head off the slot and calls it, while the slot is not empty.
void RunExitChain();

// Ends the program: the exit chain, then the host's shutdown, then the exit code.
// A failed final write turns a code of 0 into run-time error 101.
[[noreturn]] void Halt(int code);

// "Runtime error <code> at <place>." on standard error after the terminal is restored.
[[noreturn]] void RuntimeError(int code, const char* place);

inline constexpr int kWriteFault = 101;

}  // namespace orato::platform
