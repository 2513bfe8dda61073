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

// Whether tmux's first `rows` rows show the screen's rows from `first` on.
bool Shows(const Tmux& tmux, const golden::Screen& want, int rows, int first = 1) {
  const std::vector<std::string> got = tmux.Rows();
  if (static_cast<int>(got.size()) < rows) return false;
  for (int r = 0; r < rows; ++r) {
    if (got[r] != GlyphRow(want, first + r)) return false;
  }
  return true;
}

// Page 1 to 9, then the end.
const golden::Screen& Golden(int screen) {
  static const std::vector<golden::Screen> screens = GoldenScreens(ORATO_GOLDEN_DIR);
  return screens.at(static_cast<std::size_t>(screen - 1));
}

// The size tmux gives a pane: 80x25 asked for, or its own default, 80x24.
struct PaneSize {
  const char* name;
  const char* option;
  int rows;
};

class DemoInTmuxTest : public ::testing::TestWithParam<PaneSize> {};

TEST_P(DemoInTmuxTest, PagesComeInTurnCtrlCIsAKeyAndTheLastScreenStays) {
  const int rows = GetParam().rows;
  const Tmux tmux;
  const auto deadline = Clock::now() + kTimeLimit;
  tmux.Run(std::string("new-session -d ") + GetParam().option + "-e LANG=C.UTF-8 " + kDemo +
           " \\; set-option -g remain-on-exit on");
  ASSERT_EQ(tmux.Run("display -p '#{window_width}x#{window_height}'"),
            "80x" + std::to_string(rows) + "\n");
  for (int page = 1; page <= 9; ++page) {
    const golden::Screen& want = Golden(page);
    // Row 25 of a page is blank: 24 rows show all of it.
    ASSERT_TRUE(tmux.Until([&] { return Shows(tmux, want, rows); }, deadline))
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
        const std::vector<std::string> shown = tmux.Rows();
        if (dead && static_cast<int>(shown.size()) == rows &&
            shown.back().rfind("Pane is dead", 0) == 0) {
          return true;
        }
        if (dead) kill(server, SIGCHLD);
        return false;
      },
      deadline))
      << tmux.Run("capture-pane -p");
  EXPECT_EQ(tmux.Run("display -p '#{pane_dead_status} #{alternate_on}'"), "0 0\n");
  // Page 9 and the closing lines stay. tmux writes its note of the end on a line of its
  // own at the bottom, scrolling the screen up by one (a shell would write its prompt
  // below the closing lines instead).
  EXPECT_TRUE(Shows(tmux, Golden(10), rows - 1, 2)) << tmux.Run("capture-pane -p");
}

INSTANTIATE_TEST_SUITE_P(Sizes, DemoInTmuxTest,
                         ::testing::Values(PaneSize{"Asked80x25", "-x 80 -y 25 ", 25},
                                           PaneSize{"Default80x24", "", 24}),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
}  // namespace orato::testing
