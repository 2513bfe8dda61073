#include "orato/platform/terminal/terminal_host.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "orato/platform/exit_chain.h"
#include "orato/platform/local_clock.h"
#include "orato/platform/terminal/ask_terminal.h"
#include "orato/platform/terminal/crash_restore.h"
#include "orato/platform/terminal/escape_sequences.h"
#include "orato/platform/terminal/linux_console_keys.h"
#include "orato/platform/terminal/signal_pipe.h"
#include "orato/platform/terminal/startup_query.h"
#include "orato/platform/terminal/terminal_traits.h"

namespace orato::platform {
namespace {

// More than a key's bytes in one read: pasted or flooded, not typed.
constexpr ssize_t kBurstBytes = 256;
// A pause this long ends a burst.
constexpr int kBurstPauseMs = 50;
// How long a lone Esc (or Alt+[, Alt+Shift+P) waits while a late answer, which may
// begin so, can still come: far longer than the pauses of a slow link.
constexpr int kLateAnswerPauseMs = 1000;
// How long the end waits for the keys of a chord to come up.
constexpr int kChordReleaseMs = 1000;

}  // namespace

bool StartTerminalHost(Machine& pc) {
  static TerminalHost host(pc);
  std::string error;
  if (!host.Start(error)) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, error.c_str());
    return false;
  }
  pc.host = &host;
  return true;
}

bool TerminalHost::Start(std::string& error) {
  if (!tty_.Open(error) || !SignalPipe::Install(error) || !tty_.EnterRaw(error)) return false;
  tty_.WakeOn(SignalPipe::fd());
  break_flag_ = tty_.SignalKeysAtStart();
  // Never blocking, so that a crash on a stuck terminal still ends.
  InstallCrashRestore(tty_.input_fd(), tty_.write_fd(), tty_.saved());
  size_ = tty_.Size();
  LearnTheTerminal(
      input_.Start(OpenLinuxConsoleKeyboard(tty_.input_fd(), std::getenv("TERM")), pc_.keyboard));
  return true;
}

void TerminalHost::LearnTheTerminal(std::string_view keyboard_query) {
  const TerminalTraits traits = TraitsFromEnvironment();
  const Adapter adapter =
      traits.colour == ColourMode::kMonochrome ? Adapter::kMonochrome : Adapter::kColour;
  std::string query(keyboard_query);
  if (traits.answers_queries) query += esc::kCursorStyleQuery;
  if (!query.empty()) {
    query += esc::kDeviceAttributesQuery;
    AskTerminal(tty_, query, replies_);
    answer_outstanding_ = !replies_.answered();
    input_.Feed(replies_.TakeKeys());
  }
  const std::optional<int> shape = replies_.cursor_shape();
  FrameOptions options;
  options.colour = traits.colour;
  options.utf8 = traits.utf8;
  options.blink_after_end = !traits.linux_console;
  options.shapes = CursorShapes(shape, adapter);
  options.paint.erase_in_pen_colours = traits.erases_in_pen_colours;
  options.paint.erase_characters = traits.erases_in_pen_colours;
  options.paint.repeat = traits.repeats;
  renderer_ = FrameRenderer(options);
  // Before the screen services start, so that they find this adapter and shape.
  PcScreen& screen = pc_.screen;
  screen.SetAdapter(adapter);
  screen.SetCursorShape(options.shapes.start_shape());
}

int TerminalHost::WaitTimeoutMs() const {
  // Input's own time-outs come first: a blink phase drawn a little late is not seen.
  const int input = input_.PollTimeoutMs();
  if (input >= 0) return input;
  int timeout = -1;
  if (renderer_.Blinks(ScreenImage::Of(pc_.screen), size_))
    timeout = MsToNextBlink(BlinkClock::now());
  // What may be a key or the start of a late answer: a key once nothing follows it.
  if (const int hold = LateAnswerHoldMs(); hold >= 0) {
    timeout = timeout < 0 ? hold : std::min(timeout, hold);
  }
  return timeout;
}

int TerminalHost::LateAnswerHoldMs() const {
  if (!answer_outstanding_ || !replies_.MayBeKey()) return -1;
  const auto held = std::chrono::steady_clock::now() - replies_held_since_;
  const auto left = std::chrono::milliseconds(kLateAnswerPauseMs) -
                    std::chrono::duration_cast<std::chrono::milliseconds>(held);
  return static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
}

void TerminalHost::AwaitInput(const char* place) {
  PcKeyboard& keyboard = pc_.keyboard;
  input_.PutLocksBack(keyboard);
  // While the size notice shows, the page is not seen: keys must not turn it.
  auto delivered = [&] {
    if (size_.Fits()) return input_.Deliver(keyboard);
    input_.Discard(keyboard);
    return false;
  };
  while (!delivered()) {
    AnswerSignals();
    SendFrame(place);
    StartKeyReports(place);
    pollfd fds[2] = {{tty_.input_fd(), POLLIN, 0}, {SignalPipe::fd(), POLLIN, 0}};
    const int ready = poll(fds, 2, WaitTimeoutMs());
    if (ready < 0) {
      if (errno == EINTR) continue;
      RuntimeError(kWriteFault, place);
    }
    if (ready == 0) {
      FlushInput();  // the rest of a sequence did not come: a lone Esc is Esc
    } else if (fds[0].revents != 0) {
      ReadInput();
    }
  }
  // Only for as long as the wait: a program that dies later leaves the shell usable.
  // A chord begun at this wait keeps them on, so that the rest of it is told as keys
  // of the PC and, at the end, none of it reaches the shell.
  if (!input_.ChordOpen()) StopKeyReports(place);
}

void TerminalHost::AwaitRelease() {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::milliseconds(kChordReleaseMs);
  PcKeyboard discarded;
  input_.Discard(discarded);
  while (input_.KeysHeld()) {
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) return;
    const int input = input_.PollTimeoutMs();
    pollfd fds[2] = {{tty_.input_fd(), POLLIN, 0}, {SignalPipe::fd(), POLLIN, 0}};
    const int ready =
        poll(fds, 2, input >= 0 ? std::min<int>(input, left) : static_cast<int>(left));
    if (ready < 0 && errno != EINTR) return;
    if (ready == 0) input_.Flush();
    if (ready > 0 && fds[1].revents != 0 && SignalPipe::EndRequested()) return;
    if (ready > 0 && fds[0].revents != 0) {
      char buffer[4096];
      const ssize_t n = tty_.Read(buffer, sizeof buffer);
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) return;  // gone
      if (n > 0) Feed({buffer, static_cast<std::size_t>(n)});
    }
    input_.Discard(discarded);
  }
}

void TerminalHost::StartKeyReports(const char* place) {
  const std::string_view push = input_.PushDue(break_flag_);
  if (push.empty()) return;
  PrepareCrashRestore();  // from here on a crash sends the pop
  WriteControl(push, place);
}

void TerminalHost::StopKeyReports(const char* place) {
  const std::string_view pop = input_.PopDue();
  if (pop.empty()) return;
  const int error = tty_.WriteAll(pop, SignalPipe::EndRequested);
  input_.Popped();
  PrepareCrashRestore();
  if (error != 0) WriteFailed(place, error);
}

void TerminalHost::WriteControl(std::string_view bytes, const char* place) {
  if (const int error = tty_.WriteAll(bytes, SignalPipe::EndRequested)) WriteFailed(place, error);
}

void TerminalHost::WriteFailed(const char* place, int error) {
  if (const int sig = SignalPipe::Termination()) Halt(128 + sig);
  // The terminal is gone (its window closed): the end the hang-up signal gives.
  if (error == EIO) Halt(128 + SIGHUP);
  RuntimeError(kWriteFault, place);
}

void TerminalHost::ReadInput() {
  char buffer[4096];
  const ssize_t n = tty_.Read(buffer, sizeof buffer);
  if (n > 0) {
    Feed({buffer, static_cast<std::size_t>(n)});
    if (n > kBurstBytes) ReadBurst();
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // End of input or an error on a raw terminal: it has hung up. End as the hang-up
  // signal would, rather than spin on a terminal that is gone.
  Halt(128 + SIGHUP);
}

void TerminalHost::Feed(std::string_view bytes) {
  if (!answer_outstanding_) {
    input_.Feed(bytes);
    return;
  }
  replies_.Feed(bytes);
  replies_held_since_ = std::chrono::steady_clock::now();
  answer_outstanding_ = !replies_.answered();
  input_.Feed(replies_.TakeKeys());
}

void TerminalHost::FlushInput() {
  if (LateAnswerHoldMs() == 0) {
    replies_.Finish();
    input_.Feed(replies_.TakeKeys());
  }
  input_.Flush();
}

void TerminalHost::ReadBurst() {
  // Far more than the keyboard holds: the rest is type-ahead it would drop.
  char buffer[4096];
  pollfd p{tty_.input_fd(), POLLIN, 0};
  while (poll(&p, 1, kBurstPauseMs) > 0) {
    const ssize_t n = tty_.Read(buffer, sizeof buffer);
    if (n <= 0) break;  // a hang-up shows again at the next read
    Feed({buffer, static_cast<std::size_t>(n)});
  }
  FlushInput();
}

void TerminalHost::AnswerSignals() {
  SignalPipe::Collect();
  if (const int sig = SignalPipe::Termination()) Halt(128 + sig);
  if (SignalPipe::TakeStop()) {
    Suspend();
    SignalPipe::Collect();  // what came while stopped
    if (const int sig = SignalPipe::Termination()) Halt(128 + sig);
  }
  if (SignalPipe::TakeContinue()) Resume();
  if (SignalPipe::TakeResize()) {
    size_ = tty_.Size();
    renderer_.Invalidate();
  }
}

void TerminalHost::SendFrame(const char* place) {
  std::string frame;
  if (broken_frame_) frame += esc::kCancel;
  if (!opened_) frame += FrameRenderer::Opening(size_);
  PcScreen& screen = pc_.screen;
  frame += renderer_.Render(ScreenImage::Of(screen), size_, BlinkPhaseAt(BlinkClock::now()));
  if (screen.TakeBeep()) frame += esc::kBell;
  if (frame.empty()) return;
  opened_ = true;
  broken_frame_ = false;
  const int error = tty_.WriteAll(frame, SignalPipe::EndRequested);
  PrepareCrashRestore();
  if (error == 0) return;
  broken_frame_ = true;
  renderer_.Invalidate();
  WriteFailed(place, error);
}

void TerminalHost::PrepareCrashRestore() {
  SetCrashRestoreSequence(GiveBackSequence());
}

std::string TerminalHost::GiveBackSequence() {
  return std::string(input_.PopDue()) + renderer_.Restore(size_);
}

// SIGTSTP: the terminal as it was found while stopped; after SIGCONT all drawn again.
void TerminalHost::Suspend() {
  std::string bytes;
  if (broken_frame_) bytes += esc::kCancel;
  bytes += GiveBackSequence();
  if (tty_.WriteAll(bytes, SignalPipe::EndRequested) == 0) broken_frame_ = false;
  input_.Popped();
  renderer_.GaveBack();
  tty_.Restore(/*drain=*/true);
  DisarmCrashRestore();
  SignalPipe::StopNow();
  Resume();
}

// Also after a stop that could not be caught (SIGSTOP), in which the shell may have
// set the terminal up for itself.
void TerminalHost::Resume() {
  tty_.ReenterRaw();
  ArmCrashRestore();
  size_ = tty_.Size();
  renderer_.Invalidate();
}

void TerminalHost::SetBreakFlag(bool on) {
  if (shut_down_) return;
  break_flag_ = on;
  tty_.SetSignalKeys(on);
}

std::uint32_t TerminalHost::TimeOfDayMs() const {
  return LocalTimeOfDayMs();
}

bool TerminalHost::Shutdown() {
  if (shut_down_) return shutdown_ok_;
  shut_down_ = true;
  SignalPipe::Collect();
  if (SignalPipe::TakeResize()) {
    size_ = tty_.Size();
    renderer_.Invalidate();
  }
  std::string frame;
  if (broken_frame_) frame += esc::kCancel;
  // The rest of a chord that ended the last wait, read and dropped before the shell
  // can be given it; not when a signal ends the program.
  if (SignalPipe::Termination() == 0) AwaitRelease();
  // An end from inside a wait (a signal, a run-time error) finds the reports on; the
  // lock states go back as the last wait left them.
  frame += input_.PopDue();
  input_.PutLocksBack(pc_.keyboard);
  if (!opened_) frame += FrameRenderer::Opening(size_);
  PcScreen& screen = pc_.screen;
  frame += renderer_.RenderLast(ScreenImage::Of(screen), size_);
  if (screen.TakeBeep()) frame += esc::kBell;
  shutdown_ok_ = tty_.WriteAll(frame, SignalPipe::EndRequested) == 0;
  // Draining waits for the terminal to take the output: only when it does.
  tty_.Restore(/*drain=*/shutdown_ok_);
  DisarmCrashRestore();
  return shutdown_ok_;
}

}  // namespace orato::platform
