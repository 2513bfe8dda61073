#include "tests/support/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>

#include "orato/platform/terminal/blink_clock.h"  // kBlinkHalfPeriodMs
#include "orato/platform/terminal/key_decoder.h"  // kEscapeTimeoutMs

namespace orato::testing {

namespace {

[[noreturn]] void Exec(const char* path, char* const* argv, char* const* envp) {
  if (envp != nullptr) {
    execve(path, argv, envp);
  } else {
    execv(path, argv);
  }
  _exit(127);
}

// The shell's part: the job in the foreground, then its end passed on as this
// process's own.
[[noreturn]] void RunAsJob(const char* path, char* const* argv, char* const* envp, int pid_pipe) {
  const pid_t job = fork();
  if (job == 0) {
    setpgid(0, 0);
    signal(SIGTTOU, SIG_IGN);  // a background group may take the terminal only so
    tcsetpgrp(STDIN_FILENO, getpid());
    signal(SIGTTOU, SIG_DFL);
    Exec(path, argv, envp);
  }
  setpgid(job, job);
  [[maybe_unused]] ssize_t n = write(pid_pipe, &job, sizeof job);
  close(pid_pipe);
  int st = 0;
  while (waitpid(job, &st, 0) < 0 && errno == EINTR) {
  }
  if (WIFSIGNALED(st)) {
    signal(WTERMSIG(st), SIG_DFL);
    raise(WTERMSIG(st));
  }
  _exit(WIFEXITED(st) ? WEXITSTATUS(st) : 125);
}

}  // namespace

PtySession::PtySession(const char* path, int rows, int cols) {
  Start(path, rows, cols, nullptr);
}

PtySession::PtySession(const char* path, int rows, int cols, const PtyOptions& options) {
  Start(path, rows, cols, &options);
}

void PtySession::Start(const char* path, int rows, int cols, const PtyOptions* options) {
  // Prepared before the fork: the child only execs.
  std::vector<char*> argv{const_cast<char*>(path)};
  std::vector<char*> envp;
  if (options != nullptr) {
    for (const std::string& a : options->args) argv.push_back(const_cast<char*>(a.c_str()));
    for (const std::string& e : options->env) envp.push_back(const_cast<char*>(e.c_str()));
  }
  argv.push_back(nullptr);
  envp.push_back(nullptr);
  const bool as_job = options != nullptr && options->as_job;
  int pid_pipe[2] = {-1, -1};
  if (as_job && pipe2(pid_pipe, O_CLOEXEC) < 0) return;
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) < 0) return;
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  tcgetattr(slave_, &before_);
  pid_ = fork();
  if (pid_ == 0) {
    close(master_);
    if (login_tty(slave_) < 0) _exit(126);
    // A crash that the tests cause leaves no core file behind.
    const rlimit no_core{0, 0};
    setrlimit(RLIMIT_CORE, &no_core);
    // Every signal as a shell gives it to a foreground job, whatever this test was
    // started with (a background job of a script ignores SIGINT and SIGQUIT).
    for (int sig = 1; sig < NSIG; ++sig) signal(sig, SIG_DFL);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    char* const* env = options != nullptr ? envp.data() : nullptr;
    if (as_job) RunAsJob(path, argv.data(), env, pid_pipe[1]);
    Exec(path, argv.data(), env);
  }
  program_ = pid_;
  if (as_job) {
    close(pid_pipe[1]);
    if (read(pid_pipe[0], &program_, sizeof program_) != sizeof program_) program_ = -1;
    close(pid_pipe[0]);
  }
}

PtySession::~PtySession() {
  if (pid_ > 0 && !status_) {
    if (program_ > 0 && program_ != pid_) kill(program_, SIGKILL);
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

termios PtySession::Settings() const {
  termios t{};
  tcgetattr(slave_, &t);
  return t;
}

bool PtySession::InRawMode() const {
  return (Settings().c_lflag & ICANON) == 0;
}

void PtySession::Reap() {
  if (status_ || pid_ <= 0) return;
  int st = 0;
  if (wait4(pid_, &st, WNOHANG, &usage_) == pid_) status_ = st;
}

void PtySession::Take(const char* bytes, std::size_t n) {
  output_.append(bytes, n);
  if (!terminal_) return;
  const std::string replies = terminal_({bytes, n});
  if (replies.empty()) return;
  [[maybe_unused]] ssize_t w = write(master_, replies.data(), replies.size());
}

void PtySession::Pump(int timeout_ms) {
  if (master_ < 0) {
    if (timeout_ms > 0) poll(nullptr, 0, timeout_ms);
    Reap();
    return;
  }
  pollfd p{master_, POLLIN, 0};
  int wait = timeout_ms;
  while (poll(&p, 1, wait) > 0 && (p.revents & POLLIN) != 0) {
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    Take(buffer, static_cast<std::size_t>(n));
    wait = 0;  // then whatever else is there already
  }
  Reap();
}

bool PtySession::PumpUntil(const std::function<bool()>& cond, Clock::time_point deadline) {
  while (!cond()) {
    if (Clock::now() >= deadline) return false;
    Pump(20);
  }
  return true;
}

bool PtySession::Readable(int fd) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & POLLIN) != 0;
}

long PtySession::Sleeps() const {
  std::ifstream status("/proc/" + std::to_string(program_) + "/status");
  std::string line;
  const std::string key = "voluntary_ctxt_switches:";
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  }
  return -1;
}

bool PtySession::IdleAtWait() {
  // Asleep when the last event came, so a poll seen after a later sleep is a new one.
  if (Sleeps() <= sleeps_at_event_) return false;
  // Everything typed has been read. Written bytes reach the line discipline through a
  // kernel worker, later: FIONREAD may still count none, while poll waits for that
  // worker and so sees them.
  if (Readable(slave_)) return false;
  // Then blocked in poll, so in a poll that began after that read: a key wait, for good
  // or until the next blink phase; not the short wait for the rest of an escape
  // sequence, nor the longer one for the terminal's answer at start. A blink wait of
  // just the escape wait's length counts only from the next one on.
  const std::optional<long long> timeout = PollTimeout();
  if (!timeout) return false;
  if (*timeout >= 0 &&
      (*timeout == platform::kEscapeTimeoutMs || *timeout > platform::kBlinkHalfPeriodMs)) {
    return false;
  }
  return !Readable(master_);
}

std::optional<long long> PtySession::PollTimeoutWhenBlocked(Clock::time_point deadline) {
  std::optional<long long> timeout;
  PumpUntil([&] { return (timeout = PollTimeout()).has_value(); }, deadline);
  return timeout;
}

std::optional<long long> PtySession::PollTimeout() const {
  std::ifstream syscall("/proc/" + std::to_string(program_) + "/syscall");
  std::string number, fds, count, timeout;
  syscall >> number >> fds >> count >> timeout;
  if (number == "271") {
    if (timeout == "0x0") return -1;
    return std::nullopt;  // its time-out lies in the program's memory
  }
  if (number != "7" || timeout.rfind("0x", 0) != 0) return std::nullopt;
  const auto value = static_cast<int>(std::stoull(timeout.substr(2), nullptr, 16));
  return value < 0 ? -1 : value;
}

bool PtySession::Stopped() const {
  std::ifstream stat("/proc/" + std::to_string(program_) + "/stat");
  std::string line;
  std::getline(stat, line);
  // pid (name) state ...: the name may hold blanks, so look after its last ')'.
  const std::size_t close = line.rfind(')');
  return close != std::string::npos && close + 2 < line.size() && line[close + 2] == 'T';
}

std::optional<short> PtySession::PollEvents() const {
  std::ifstream syscall("/proc/" + std::to_string(program_) + "/syscall");
  std::string number, fds;
  syscall >> number >> fds;
  if ((number != "7" && number != "271") || fds.rfind("0x", 0) != 0) return std::nullopt;
  pollfd first{};
  iovec local{&first, sizeof first};
  iovec remote{reinterpret_cast<void*>(std::stoull(fds.substr(2), nullptr, 16)), sizeof first};
  if (process_vm_readv(program_, &local, 1, &remote, 1, 0) != sizeof first) return std::nullopt;
  return first.events;
}

bool PtySession::AsleepWithoutReading(Clock::time_point deadline) {
  for (;;) {
    Reap();
    if (status_ || (Sleeps() > sleeps_at_event_ && PollEvents())) return true;
    if (Clock::now() >= deadline) return false;
    poll(nullptr, 0, 5);
  }
}

bool PtySession::EndedWithoutReading(Clock::time_point deadline) {
  for (;;) {
    Reap();
    if (status_) return true;
    if (Clock::now() >= deadline) return false;
    poll(nullptr, 0, 5);
  }
}

bool PtySession::InputLeft() const {
  termios t = Settings();
  t.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  tcsetattr(slave_, TCSANOW, &t);
  return Readable(slave_);
}

void PtySession::Type(std::string_view keys) {
  MarkEvent();
  [[maybe_unused]] ssize_t n = write(master_, keys.data(), keys.size());
}

void PtySession::TypeFlood(std::string_view bytes, Clock::time_point deadline) {
  MarkEvent();
  const int flags = fcntl(master_, F_GETFL);
  fcntl(master_, F_SETFL, flags | O_NONBLOCK);
  std::size_t done = 0;
  while (done < bytes.size() && Clock::now() < deadline && !status_) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EAGAIN && errno != EINTR) break;
    // Full: wait until the program reads, taking what it writes meanwhile.
    pollfd p{master_, POLLIN | POLLOUT, 0};
    poll(&p, 1, 20);
    if ((p.revents & POLLIN) != 0) Pump(0);
  }
  fcntl(master_, F_SETFL, flags);
}

void PtySession::CloseMaster() {
  close(master_);
  master_ = -1;
}

void PtySession::Resize(int rows, int cols) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  MarkEvent();
  ioctl(master_, TIOCSWINSZ, &ws);
}

std::string PrintableTail(std::string_view output) {
  std::string out;
  for (unsigned char c : output.substr(output.size() > 2000 ? output.size() - 2000 : 0)) {
    if (c == 0x1b) {
      out += "\\e";
    } else if (c < 0x20) {
      out += "^" + std::string(1, static_cast<char>(c + 0x40));
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && a.c_line == b.c_line &&
         std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc)) &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace orato::testing
