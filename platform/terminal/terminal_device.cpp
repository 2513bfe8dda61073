#include "orato/platform/terminal/terminal_device.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace orato::platform {
namespace {

constexpr int kStuckTimeoutMs = 1000;

int SetAttr(int fd, int when, const termios& t) {
  int r;
  do {
    r = tcsetattr(fd, when, &t);
  } while (r < 0 && errno == EINTR);
  return r;
}

}  // namespace

TerminalDevice::~TerminalDevice() {
  if (opened_tty_) close(in_fd_);
}

bool TerminalDevice::Open(std::string& error) {
  if (isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1) {
    in_fd_ = STDIN_FILENO;
    out_fd_ = STDOUT_FILENO;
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
  return SetAttr(in_fd_, drain ? TCSADRAIN : TCSANOW, saved_) == 0;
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
    const ssize_t n = write(out_fd_, data.data() + done, data.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n == 0) return EIO;
    if (errno != EINTR && errno != EAGAIN) return errno;
    // Interrupted, or no room in a non-blocking terminal: wait until it takes more.
    const bool stop_soon = ending != nullptr && ending();
    pollfd p{out_fd_, POLLOUT, 0};
    const int r = poll(&p, 1, stop_soon ? kStuckTimeoutMs : -1);
    if (r == 0) return ETIMEDOUT;
    if (r < 0 && errno != EINTR) return errno;
  }
  return 0;
}

long TerminalDevice::Read(char* buffer, unsigned long size) {
  return read(in_fd_, buffer, size);
}

}  // namespace orato::platform
