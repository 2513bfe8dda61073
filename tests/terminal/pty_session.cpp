/*
 * Runs a program on a pseudo-terminal and judges from /proc when it is waiting for a key. Output
 * and the exit status are collected only inside Pump, so a caller has to keep pumping to see
 * either. Type and Resize record the program's sleep count, and IdleAtWait compares the current
 * count with it.
 */
#include "tests/terminal/pty_session.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>

namespace orato::testing {

PtySession::PtySession(const char* path, int rows, int cols) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  if (openpty(&master_, &slave_, nullptr, nullptr, &ws) < 0) return;
  fcntl(master_, F_SETFD, FD_CLOEXEC);
  // Read before the fork, so the program cannot have changed them yet.
  tcgetattr(slave_, &before_);
  pid_ = fork();
  if (pid_ == 0) {
    close(master_);
    if (login_tty(slave_) < 0) _exit(126);
    execl(path, path, static_cast<char*>(nullptr));
    _exit(127);
  }
}

PtySession::~PtySession() {
  // A stored status means the child has been reaped and its pid may belong to another process, so
  // it must not be killed.
  if (pid_ > 0 && !status_) {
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
  if (waitpid(pid_, &st, WNOHANG) == pid_) status_ = st;
}

void PtySession::Pump(int timeout_ms) {
  pollfd p{master_, POLLIN, 0};
  int wait = timeout_ms;
  while (poll(&p, 1, wait) > 0 && (p.revents & POLLIN) != 0) {
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    output_.append(buffer, static_cast<std::size_t>(n));
    wait = 0;  // then whatever else is there already
  }
  Reap();
}

bool PtySession::PumpUntil(const std::function<bool()>& cond, Clock::time_point deadline) {
  // cond is tested before the clock, so output taken by the last Pump still counts.
  while (!cond()) {
    if (Clock::now() >= deadline) return false;
    Pump(20);
  }
  return true;
}

long PtySession::Sleeps() const {
  std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
  std::string line;
  const std::string key = "voluntary_ctxt_switches:";
  while (std::getline(status, line)) {
    // The match is anchored at the line's start, which keeps out nonvoluntary_ctxt_switches.
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  }
  return -1;
}

bool PtySession::IdleAtWait() {
  // Asleep when the last event came, so a poll seen after a later sleep is a new one.
  if (Sleeps() <= sleeps_at_event_) return false;
  int unread = 0;
  if (ioctl(slave_, FIONREAD, &unread) < 0 || unread != 0) return false;
  // Blocked in poll or ppoll with no time-out: a key wait, not the short wait for
  // the rest of an escape sequence.
  std::ifstream syscall("/proc/" + std::to_string(pid_) + "/syscall");
  std::string number, fds, count, timeout;
  syscall >> number >> fds >> count >> timeout;
  // These are the x86-64 calls: poll's third argument is -1, shown in 32 or 64 bits, and ppoll's
  // is a null timespec pointer. A process that is not blocked shows the word running, which
  // matches neither.
  const bool endless_poll =
      number == "7" && (timeout == "0xffffffff" || timeout == "0xffffffffffffffff");
  const bool endless_ppoll = number == "271" && timeout == "0x0";
  if (!endless_poll && !endless_ppoll) return false;
  pollfd p{master_, POLLIN, 0};
  return poll(&p, 1, 0) == 0;
}

void PtySession::Type(std::string_view keys) {
  // Marked before the write: the program could otherwise read the keys and be asleep again before
  // the count was taken, and IdleAtWait would then wait for a sleep that never comes.
  MarkEvent();
  [[maybe_unused]] ssize_t n = write(master_, keys.data(), keys.size());
}

void PtySession::Resize(int rows, int cols) {
  winsize ws{};
  ws.ws_row = static_cast<unsigned short>(rows);
  ws.ws_col = static_cast<unsigned short>(cols);
  MarkEvent();
  ioctl(master_, TIOCSWINSZ, &ws);
}

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_cflag == b.c_cflag &&
         a.c_lflag == b.c_lflag && a.c_line == b.c_line &&
         std::equal(std::begin(a.c_cc), std::end(a.c_cc), std::begin(b.c_cc)) &&
         cfgetispeed(&a) == cfgetispeed(&b) && cfgetospeed(&a) == cfgetospeed(&b);
}

}  // namespace orato::testing
