#include "orato/platform/terminal/signal_pipe.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace orato::platform {
namespace {

int pipe_read = -1;
int pipe_write = -1;
int termination = 0;
bool resized = false;
bool stop_asked = false;
bool continued = false;

constexpr int kSignals[] = {SIGWINCH, SIGTSTP, SIGCONT};
// Every catchable signal whose default ends the process without a fault behind it; the
// real-time ones follow. SIGQUIT, whose default also dumps core, ends from here as the
// other keyboard signals do.
constexpr int kTerminating[] = {SIGTERM, SIGHUP, SIGINT,    SIGQUIT, SIGPIPE,   SIGALRM, SIGUSR1,
                                SIGUSR2, SIGIO,  SIGVTALRM, SIGPROF, SIGSTKFLT, SIGPWR};

void OnSignal(int sig) {
  const int saved_errno = errno;
  const auto b = static_cast<unsigned char>(sig);
  // A full pipe already holds enough to wake the wait.
  [[maybe_unused]] ssize_t n = write(pipe_write, &b, 1);
  errno = saved_errno;
}

}  // namespace

bool SignalPipe::Install(std::string& error) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) < 0) {
    error = std::string("cannot make a pipe: ") + std::strerror(errno);
    return false;
  }
  pipe_read = fds[0];
  pipe_write = fds[1];
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;
  for (int sig : kSignals) sigaction(sig, &sa, nullptr);
  auto answer = [&sa](int sig) {
    // One that the program was started with ignored would not have ended it.
    struct sigaction found {};
    if (sigaction(sig, nullptr, &found) == 0 && found.sa_handler == SIG_IGN) return;
    sigaction(sig, &sa, nullptr);
  };
  for (int sig : kTerminating) answer(sig);
  for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) answer(sig);
  return true;
}

void SignalPipe::StopNow() {
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &dfl, &ours);
  raise(SIGTSTP);  // stops here until SIGCONT
  sigaction(SIGTSTP, &ours, nullptr);
}

int SignalPipe::fd() {
  return pipe_read;
}

void SignalPipe::Collect() {
  unsigned char buffer[64];
  ssize_t n;
  while ((n = read(pipe_read, buffer, sizeof buffer)) > 0) {
    for (ssize_t i = 0; i < n; ++i) {
      if (buffer[i] == SIGWINCH) {
        resized = true;
      } else if (buffer[i] == SIGTSTP) {
        stop_asked = true;
      } else if (buffer[i] == SIGCONT) {
        continued = true;
      } else if (termination == 0) {
        termination = buffer[i];
      }
    }
  }
}

int SignalPipe::Termination() {
  return termination;
}

bool SignalPipe::TakeResize() {
  const bool r = resized;
  resized = false;
  return r;
}

bool SignalPipe::TakeStop() {
  const bool r = stop_asked;
  stop_asked = false;
  return r;
}

bool SignalPipe::TakeContinue() {
  const bool r = continued;
  continued = false;
  return r;
}

}  // namespace orato::platform
