/*
 * Ties a program on a pseudo-terminal to an emulator: output is fed to the emulator and what Feed
 * returns goes back to the session. The waiting calls pump that loop until a condition holds or
 * the deadline passes.
 */
#include "tests/terminal/emulated_run.h"

#include <cstdlib>

namespace orato::testing {
namespace {

void Set(std::vector<std::string>& env, const std::string& change) {
  const std::string name = change.substr(0, change.find('='));
  // The "=" in the prefix keeps a change to TERM from also removing a TERMINFO entry.
  std::erase_if(env, [&](const std::string& e) { return e.rfind(name + "=", 0) == 0; });
  if (change.find('=') != std::string::npos) env.push_back(change);
}

}  // namespace

std::vector<std::string> RunEnvironment(const std::vector<std::string>& changes) {
  std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8"};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* v = std::getenv(name)) env.push_back(std::string(name) + "=" + v);
  }
  for (const std::string& c : changes) Set(env, c);
  return env;
}

std::string WithoutSanitizerCrashHandlers() {
  const char* own = std::getenv("ASAN_OPTIONS");
  // The test's own options are repeated here because, given as a change, this string replaces the
  // copied ASAN_OPTIONS entry.
  std::string options = own != nullptr ? std::string(own) + ":" : "";
  return "ASAN_OPTIONS=" + options +
         "handle_segv=0:handle_sigbus=0:handle_abort=0:handle_sigfpe=0:handle_sigill=0";
}

EmulatedRun::EmulatedRun(const char* path, int rows, int cols,
                         const std::vector<std::string>& changes,
                         const std::vector<std::string>& args, bool as_job)
    : vt_(rows, cols), pty_(path, rows, cols, PtyOptions{RunEnvironment(changes), args, as_job}) {
  pty_.ShowOn([this](std::string_view bytes) { return vt_.Feed(bytes); });
}

bool EmulatedRun::AtWaitShowing(const golden::Screen& want, Look look, Clock::time_point deadline,
                                std::string& why) {
  const bool ok = pty_.PumpUntil(
      [&] {
        // An exit ends the pumping early, and the check below turns it into a failure even if the
        // last screen matched.
        if (pty_.status()) return true;
        // Rewritten at each check, so after a timeout `why` describes the latest screen; it is
        // empty if only raw mode or the idle wait was lacking.
        why = ScreenDifferences(vt_, want, look, Blinking::kEitherPhase);
        return why.empty() && pty_.InRawMode() && pty_.IdleAtWait();
      },
      deadline);
  if (pty_.status()) {
    why = "the program ended\n" + why;
    return false;
  }
  return ok;
}

bool EmulatedRun::Ended(Clock::time_point deadline) {
  const bool ended = pty_.PumpUntil([&] { return pty_.status().has_value(); }, deadline);
  // One more pump, for output that may still be unread when the exit is noticed.
  pty_.Pump(0);
  return ended;
}

void EmulatedRun::Resize(int rows, int cols) {
  // The emulator changes first, so that whatever the program draws for the new size lands on a
  // grid that already has it.
  vt_.Resize(rows, cols);
  pty_.Resize(rows, cols);
}

std::string EmulatedRun::Tail() const {
  return PrintableTail(pty_.output());
}

}  // namespace orato::testing
