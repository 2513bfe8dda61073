#include "orato/platform/terminal/terminal_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <string>

namespace orato::platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kStuckTimeoutMs = 1000;

int SetAttr(int fd, int when, const termios& t) {
  int r;
  do {
    r = tcsetattr(fd, when, &t);
  } while (r < 0 && errno == EINTR);
  return r;
}

// A second, non-blocking description of the terminal that fd is open on.
int OpenNonBlocking(int fd) {
  const std::string path = "/proc/self/fd/" + std::to_string(fd);
  int w = open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (w < 0) {
    char name[256];
    if (ttyname_r(fd, name, sizeof name) != 0) return -1;
    w = open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  }
  return w;
}

}  // namespace

TerminalDevice::~TerminalDevice() {
  if (write_fd_ >= 0 && write_fd_ != out_fd_) close(write_fd_);
  if (opened_tty_) close(in_fd_);
}

bool TerminalDevice::Open(std::string& error) {
  if (isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1) {
    in_fd_ = STDIN_FILENO;
    out_fd_ = STDOUT_FILENO;
    write_fd_ = OpenNonBlocking(out_fd_);
    if (write_fd_ < 0) write_fd_ = out_fd_;
    return true;
  }
  const int fd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) {
    error = std::string(
                "no terminal: standard input and output are not both terminals, and /dev/tty: ") +
            std::strerror(errno);
    return false;
  }
  in_fd_ = out_fd_ = fd;
  opened_tty_ = true;
  write_fd_ = OpenNonBlocking(out_fd_);
  if (write_fd_ < 0) write_fd_ = out_fd_;
  return true;
}

bool TerminalDevice::EnterRaw(std::string& error) {
  if (tcgetattr(in_fd_, &saved_) < 0) {
    error = std::string("cannot read the terminal's settings: ") + std::strerror(errno);
    return false;
  }
  raw_ = saved_;
  // The line settings (c_cflag) and output processing stay as the user has them.
  raw_.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                         IXON | IXOFF | IXANY);
  raw_.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
  raw_.c_cc[VMIN] = 1;
  raw_.c_cc[VTIME] = 0;
  if (SetAttr(in_fd_, TCSANOW, raw_) < 0) {
    error = std::string("cannot set the terminal's settings: ") + std::strerror(errno);
    return false;
  }
  return true;
}

bool TerminalDevice::ReenterRaw() {
  return SetAttr(in_fd_, TCSANOW, raw_) == 0;
}

bool TerminalDevice::SetSignalKeys(bool on) {
  if (on) {
    raw_.c_lflag |= ISIG;
  } else {
    raw_.c_lflag &= ~static_cast<tcflag_t>(ISIG);
  }
  return SetAttr(in_fd_, TCSANOW, raw_) == 0;
}

bool TerminalDevice::Restore(bool drain) {
  // Only the input settings differ from the user's, so output already written does not
  // need the wait; it is there so that the shell's prompt comes after our last frame.
  // A signal that interrupts the wait gives it up.
  if (drain && tcsetattr(in_fd_, TCSADRAIN, &saved_) == 0) return true;
  return SetAttr(in_fd_, TCSANOW, saved_) == 0;
}

TerminalSize TerminalDevice::Size() const {
  winsize ws{};
  if ((ioctl(out_fd_, TIOCGWINSZ, &ws) == 0 || ioctl(in_fd_, TIOCGWINSZ, &ws) == 0) &&
      ws.ws_row > 0 && ws.ws_col > 0) {
    return {ws.ws_row, ws.ws_col};
  }
  return {};
}

int TerminalDevice::WriteAll(std::string_view data, bool (*ending)()) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = write(write_fd_, data.data() + done, data.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) return EIO;
    if (errno != EINTR && errno != EAGAIN) return errno;
    // Interrupted, or no room: wait until it takes more, or until the end is asked for.
    // One second from the request on, for this write and those after it.
    if (!give_up_ && ending != nullptr && ending()) {
      give_up_ = Clock::now() + std::chrono::milliseconds(kStuckTimeoutMs);
    }
    int timeout = -1;
    if (give_up_) {
      const auto left = std::chrono::ceil<std::chrono::milliseconds>(*give_up_ - Clock::now());
      if (left.count() <= 0) return ETIMEDOUT;
      timeout = static_cast<int>(left.count());
    }
    pollfd fds[2] = {{write_fd_, POLLOUT, 0}, {wake_fd_, POLLIN, 0}};
    // The wake-up only with `ending` to take what woke it, or it would wake at once again.
    const nfds_t count = wake_fd_ >= 0 && ending != nullptr && !give_up_ ? 2 : 1;
    const int r = poll(fds, count, timeout);
    if (r == 0) return ETIMEDOUT;
    if (r < 0 && errno != EINTR) return errno;
  }
  return 0;
}

long TerminalDevice::Read(char* buffer, unsigned long size) {
  return read(in_fd_, buffer, size);
}

}  // namespace orato::platform
