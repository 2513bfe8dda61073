#include "orato/platform/terminal/crash_restore.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>

namespace orato::platform {
namespace {

constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE,  SIGILL, SIGABRT,
                                 SIGTRAP, SIGSYS, SIGXCPU, SIGXFSZ};
constexpr std::size_t kMaxSequence = 96;

int in_fd = -1;
int out_fd = -1;
termios saved_settings{};
volatile std::sig_atomic_t armed = 0;

// Two buffers: the handler reads the one `active` names while the other is filled.
char sequences[2][kMaxSequence];
std::size_t lengths[2] = {0, 0};
std::atomic<int> active{0};
static_assert(std::atomic<int>::is_always_lock_free);

struct sigaction earlier[NSIG];

void OnCrash(int sig, siginfo_t* info, void* /*context*/) {
  const int saved_errno = errno;
  if (armed != 0) {
    armed = 0;
    const int i = active.load();
    [[maybe_unused]] ssize_t n = write(out_fd, sequences[i], lengths[i]);
    tcsetattr(in_fd, TCSANOW, &saved_settings);
  }
  sigaction(sig, &earlier[sig], nullptr);
  // A signal that was sent, or one that no instruction repeats, is sent again, to the
  // earlier action, once this handler returns. A real fault needs nothing: its
  // instruction runs again and faults again.
  const bool fault = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
  if (!fault || info == nullptr || info->si_code <= 0) raise(sig);
  errno = saved_errno;
}

}  // namespace

void InstallCrashRestore(int input_fd, int output_fd, const termios& saved) {
  in_fd = input_fd;
  out_fd = output_fd;
  saved_settings = saved;
  struct sigaction sa {};
  sa.sa_sigaction = OnCrash;
  sigemptyset(&sa.sa_mask);
  for (int sig : kCrashSignals) sigaddset(&sa.sa_mask, sig);
  sa.sa_flags = SA_SIGINFO;
  for (int sig : kCrashSignals) sigaction(sig, &sa, &earlier[sig]);
  armed = 1;
}

void SetCrashRestoreSequence(std::string_view bytes) {
  const int next = 1 - active.load();
  const std::size_t n = bytes.size() < kMaxSequence ? bytes.size() : kMaxSequence;
  std::memcpy(sequences[next], bytes.data(), n);
  lengths[next] = n;
  active.store(next);
}

void DisarmCrashRestore() {
  armed = 0;
}

void ArmCrashRestore() {
  armed = 1;
}

}  // namespace orato::platform
