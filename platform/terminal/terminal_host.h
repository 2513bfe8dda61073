// The host that shows the in-memory PC on the user's terminal and feeds it the
// user's keys.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "orato/platform/host.h"
#include "orato/platform/machine.h"
#include "orato/platform/terminal/blink_clock.h"
#include "orato/platform/terminal/frame_renderer.h"
#include "orato/platform/terminal/key_decoder.h"
#include "orato/platform/terminal/keyboard_input.h"
#include "orato/platform/terminal/startup_query.h"
#include "orato/platform/terminal/terminal_device.h"

namespace orato::platform {

// Installs the terminal host as the host of `pc`. Without a terminal it writes one line
// to standard error, nothing else, and returns false.
bool StartTerminalHost(Machine& pc);

class TerminalHost final : public Host {
 public:
  // Shows `pc`'s screen and feeds its keyboard.
  explicit TerminalHost(Machine& pc) : pc_(pc) {}

  // Takes over the terminal; false, with the reason, when there is none.
  bool Start(std::string& error);

  // Sends the frame, then sleeps in poll() on the terminal and the signal pipe until
  // a batch of input gives keys. Terminating signals end the program from here.
  void AwaitInput(const char* place) override;
  // On while Ctrl-C, Ctrl-\ and Ctrl-Z send signals; off, they are plain keys.
  bool BreakFlag() const override { return break_flag_; }
  void SetBreakFlag(bool on) override;
  std::uint32_t TimeOfDayMs() const override;
  bool Shutdown() override;

 private:
  // Sends what changed; a failed write is run-time error 101 at `place`.
  void SendFrame(const char* place);
  // Reads one batch of input; ends the program when the terminal is gone.
  void ReadInput();
  // The kitty key reports for a key wait, on when due and off at its end. A failed
  // write is run-time error 101 at `place` (or the end a signal asked for).
  void StartKeyReports(const char* place);
  void StopKeyReports(const char* place);
  void WriteControl(std::string_view bytes, const char* place);
  // The end a failed write gives: the signal's that asked for the end, the hang-up's
  // when the terminal is gone, else run-time error 101 at `place`.
  [[noreturn]] void WriteFailed(const char* place, int error);
  // Ends the program on a terminating signal; takes a new size after a resize; gives
  // the terminal back for a stop and takes it again after.
  void AnswerSignals();
  // What a crash writes: the terminal given back below what it shows now.
  void PrepareCrashRestore();
  // The terminal as found, the cursor on a clean line for the shell, key reports off.
  std::string GiveBackSequence();

  // Colours, glyphs and the adapter from the environment; the cursor shape from the
  // terminal, where it answers, asked together with the keyboard's question.
  void LearnTheTerminal(std::string_view keyboard_query);
  // How long a key wait sleeps: until input is due to be looked at, else until the
  // next blink phase while cells blink, else for ever.
  int WaitTimeoutMs() const;
  // Input for the keys; while the terminal's answer to the start-up query may still
  // come, its replies are sorted out first, so that they are never taken for keys.
  void Feed(std::string_view bytes);
  // Nothing more came in time: what is held becomes keys.
  void FlushInput();
  // While what the answers' filter holds may be a key: how long it is still held, 0
  // once it is a key; -1 while it holds nothing of the kind.
  int LateAnswerHoldMs() const;
  // After a read that no typing makes (a paste, a flood), everything that follows
  // without a pause, so that it ends one wait and goes with the type-ahead.
  void ReadBurst();
  void Suspend();
  void Resume();
  // Reads until the keys reported as held are released, for at most a second, and
  // drops what they give: the rest of a chord whose first key ended the last wait.
  void AwaitRelease();

  Machine& pc_;
  TerminalDevice tty_;
  FrameRenderer renderer_;
  KeyboardInput input_;
  TerminalSize size_;
  bool break_flag_ = true;
  bool opened_ = false;        // the user's screen scrolled away
  bool broken_frame_ = false;  // a frame went out in part only
  bool shut_down_ = false;
  bool shutdown_ok_ = true;
  // The answers to the start-up query, sorted from the keys: at start, and after a
  // time-out for as long as the answer may still come, which is never a key.
  QueryReplies replies_;
  bool answer_outstanding_ = false;
  std::chrono::steady_clock::time_point replies_held_since_;  // the last byte they took
};

}  // namespace orato::platform
