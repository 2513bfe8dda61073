// A smoke test through tmux, a second terminal emulator independent of libvterm: the
// pages come in turn, Ctrl-C at a prompt is a key, and the last screen stays after the
// end, since the alternate screen is never used.
#include <poll.h>
#include <sys/types.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tests/demo/golden_screen.h"
#include "tests/terminal/demo_reference.h"

namespace orato::testing {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kDemo = ORATO_DEMO_PATH;
// Generous: sanitizer builds on a few loaded cores are slow, and a deadline costs time
// only when a test fails.
constexpr auto kTimeLimit = 120s;

std::string TrimEnd(std::string s) {
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
  return s;
}

// A tmux server of the test's own: a private socket, no configuration.
class Tmux {
 public:
  Tmux() {
    static std::atomic<int> count{0};
    socket_ = "orato-test-" + std::to_string(getpid()) + "-" + std::to_string(count++);
  }
  ~Tmux() { Run("kill-server"); }
  Tmux(const Tmux&) = delete;
  Tmux& operator=(const Tmux&) = delete;

  // A tmux command's output.
  std::string Run(const std::string& args) const {
    const std::string command =
        "env -u TMUX LANG=C.UTF-8 tmux -L " + socket_ + " -f /dev/null " + args + " 2>&1";
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (p == nullptr) return out;
    char buffer[4096];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    pclose(p);
    return out;
  }

  std::vector<std::string> Rows() const {
    std::vector<std::string> rows;
    const std::string text = Run("capture-pane -p");
    std::size_t start = 0;
    while (start < text.size()) {
      const std::size_t end = text.find('\n', start);
      rows.push_back(TrimEnd(text.substr(start, end - start)));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    return rows;
  }

  bool Until(const std::function<bool()>& cond, Clock::time_point deadline) const {
    while (!cond()) {
      if (Clock::now() >= deadline) return false;
      poll(nullptr, 0, 20);
    }
    return true;
  }

 private:
  std::string socket_;
};

std::string GlyphRow(const golden::Screen& s, int row) {
  std::string out;
  for (int c = 1; c <= 80; ++c) {
    const std::uint8_t ch = s.At(row, c).ch;
    out += ch == 0 ? std::string_view(" ") : golden::Glyph(ch);
  }
  return TrimEnd(out);
}

// Whether tmux shows the screen's rows from `first` on, from its top row.
bool Shows(const Tmux& tmux, const golden::Screen& want, int first = 1) {
  const std::vector<std::string> got = tmux.Rows();
  if (static_cast<int>(got.size()) < 26 - first) return false;
  for (int r = first; r <= 25; ++r) {
    if (got[r - first] != GlyphRow(want, r)) return false;
  }
  return true;
}

// Page 1 to 9, then the end.
const golden::Screen& Golden(int screen) {
  static const std::vector<golden::Screen> screens = GoldenScreens(ORATO_GOLDEN_DIR);
  return screens.at(static_cast<std::size_t>(screen - 1));
}

TEST(DemoInTmuxTest, PagesComeInTurnCtrlCIsAKeyAndTheLastScreenStays) {
  const Tmux tmux;
  const auto deadline = Clock::now() + kTimeLimit;
  tmux.Run(std::string("new-session -d -x 80 -y 25 -e LANG=C.UTF-8 ") + kDemo +
           " \\; set-option -g remain-on-exit on");
  for (int page = 1; page <= 9; ++page) {
    const golden::Screen& want = Golden(page);
    ASSERT_TRUE(tmux.Until([&] { return Shows(tmux, want); }, deadline))
        << "page " << page << ":\n"
        << tmux.Run("capture-pane -p");
    EXPECT_EQ(tmux.Run("display -p '#{alternate_on}'"), "0\n") << "page " << page;
    tmux.Run(page == 1 ? "send-keys C-c" : "send-keys x");
  }
  // Dead, its exit status taken and tmux's note of it written. When the pane's terminal
  // closes before the process has quite ended (a sanitizer build's exit takes a while),
  // tmux 3.3a marks the pane dead at once and may never collect the exit status after,
  // leaving the process a zombie: a SIGCHLD of our own makes it look again.
  const pid_t server = std::stoi(tmux.Run("display -p '#{pid}'"));
  ASSERT_TRUE(tmux.Until(
      [&] {
        const bool dead = tmux.Run("display -p '#{pane_dead}'") == "1\n";
        const std::vector<std::string> rows = tmux.Rows();
        if (dead && rows.size() == 25 && rows[24].rfind("Pane is dead", 0) == 0) return true;
        if (dead) kill(server, SIGCHLD);
        return false;
      },
      deadline))
      << tmux.Run("capture-pane -p");
  EXPECT_EQ(tmux.Run("display -p '#{pane_dead_status} #{alternate_on} #{cursor_x},#{cursor_y}'"),
            "0 0 0,24\n");
  // tmux writes its note of the end on a line of its own under the closing lines,
  // scrolling the screen up by one.
  EXPECT_TRUE(Shows(tmux, Golden(10), 2)) << tmux.Run("capture-pane -p");
}

}  // namespace
}  // namespace orato::testing
