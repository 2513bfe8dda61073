// The real program on a pseudo-terminal whose other side plays the terminal: one that
// speaks the kitty keyboard protocol (answering its query as kitty does), and
// libvterm, which does not.
#include <sys/wait.h>

#include <gtest/gtest.h>
#include <vterm.h>

#include <csignal>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tests/support/pty_session.h"

namespace orato::testing {
namespace {

using namespace std::chrono_literals;

constexpr const char* kDemo = ORATO_DEMO_PATH;
// Generous: sanitizer builds on a few loaded cores are slow, and a deadline costs time
// only when a test fails.
constexpr auto kTimeLimit = 120s;

// The start-up question: the flags, the cursor shape, then the device attributes.
constexpr std::string_view kQuery = "\x1b[?u\x1bP$q q\x1b\\\x1b[c";
constexpr std::string_view kPush = "\x1b[>27u";
constexpr std::string_view kPop = "\x1b[<u";

int Count(std::string_view s, std::string_view what) {
  int n = 0;
  for (std::size_t at = s.find(what); at != std::string_view::npos; at = s.find(what, at + 1)) {
    ++n;
  }
  return n;
}

// The other side of the pseudo-terminal: answers what the program's output asks.
class Terminal {
 public:
  virtual ~Terminal() = default;
  // The bytes the terminal sends back for output it has just been given.
  virtual std::string Answer(std::string_view output) = 0;

  // Gives it what came since the last call and types its answers.
  void Serve(PtySession& s) {
    const std::string fresh = s.output().substr(seen_);
    seen_ = s.output().size();
    const std::string reply = Answer(fresh);
    if (!reply.empty()) s.Type(reply);
  }

  bool PumpUntil(PtySession& s, const std::function<bool()>& cond,
                 PtySession::Clock::time_point deadline) {
    for (;;) {
      Serve(s);
      if (cond()) return true;
      if (PtySession::Clock::now() >= deadline) return false;
      s.Pump(20);
    }
  }

 private:
  std::size_t seen_ = 0;
};

// Answers as kitty does: the flags query, the device attributes, the cursor shape.
class KittyTerminal final : public Terminal {
 public:
  std::string Answer(std::string_view output) override {
    asked_ += output;
    static constexpr std::string_view kAsks[] = {"\x1b[?u", "\x1b[c", "\x1bP$q q\x1b\\"};
    static constexpr std::string_view kAnswers[] = {"\x1b[?0u", "\x1b[?62;c", "\x1bP1$r2 q\x1b\\"};
    std::string reply;
    for (;;) {
      std::size_t first = std::string::npos;
      int which = -1;
      for (int i = 0; i < 3; ++i) {
        const std::size_t at = asked_.find(kAsks[i], scanned_);
        if (at < first) {
          first = at;
          which = i;
        }
      }
      if (which < 0) return reply;
      reply += kAnswers[which];
      scanned_ = first + kAsks[which].size();
    }
  }

 private:
  std::string asked_;
  std::size_t scanned_ = 0;
};

// A terminal slow to answer: what `inner` answers is held until the program has given
// up waiting for it and shows its first prompt.
class Late final : public Terminal {
 public:
  explicit Late(Terminal& inner) : inner_(inner) {}
  std::string Answer(std::string_view output) override {
    held_ += inner_.Answer(output);
    if (!prompted_) {
      seen_ += output;
      prompted_ = Count(seen_, "Press any key to") > 0;
      if (!prompted_) return {};
    }
    answered_late_ = answered_late_ || !held_.empty();
    return std::exchange(held_, {});
  }
  bool answered_late() const { return answered_late_; }

 private:
  Terminal& inner_;
  std::string held_;
  std::string seen_;  // until the prompt
  bool prompted_ = false;
  bool answered_late_ = false;
};

// libvterm: its own replies to what it is sent (it answers `CSI c`, not `CSI ? u`).
class Libvterm final : public Terminal {
 public:
  Libvterm() : vt_(vterm_new(25, 80)) {
    vterm_set_utf8(vt_, 1);
    vterm_state_reset(vterm_obtain_state(vt_), 1);
  }
  ~Libvterm() override { vterm_free(vt_); }
  Libvterm(const Libvterm&) = delete;
  Libvterm& operator=(const Libvterm&) = delete;

  std::string Answer(std::string_view output) override {
    vterm_input_write(vt_, output.data(), output.size());
    std::string reply;
    char buffer[256];
    std::size_t n;
    while ((n = vterm_output_read(vt_, buffer, sizeof buffer)) > 0) reply.append(buffer, n);
    return reply;
  }

 private:
  VTerm* vt_;
};

// The pushes and pops in the order written: each push popped before the next one and
// before the end. The number of pushes.
int ExpectEveryPushPopped(const std::string& out) {
  int pushes = 0;
  bool on = false;
  for (std::size_t at = 0;;) {
    const std::size_t push = out.find(kPush, at);
    const std::size_t pop = out.find(kPop, at);
    if (push == std::string::npos && pop == std::string::npos) break;
    const bool is_push = push < pop;
    EXPECT_NE(is_push, on) << (is_push ? "pushed twice" : "popped twice") << " at " << at;
    on = is_push;
    pushes += is_push ? 1 : 0;
    at = (is_push ? push : pop) + 1;
  }
  EXPECT_FALSE(on) << "the last push was never popped";
  return pushes;
}

// Started, its questions to the terminal behind it, at its first key wait.
void StartAtFirstWait(PtySession& s, Terminal& t, PtySession::Clock::time_point deadline) {
  ASSERT_TRUE(s.started());
  ASSERT_TRUE(t.PumpUntil(
      s,
      [&] {
        return Count(s.output(), kQuery) == 1 && Count(s.output(), "Press any key to") == 1 &&
               s.InRawMode() && s.IdleAtWait();
      },
      deadline))
      << PrintableTail(s.output());
}

// Types one of `keys` in turn at every wait until the program ends; how many it took.
int TypeUntilTheEnd(PtySession& s, Terminal& t, const std::vector<std::string>& keys,
                    PtySession::Clock::time_point deadline) {
  int typed = 0;
  t.PumpUntil(
      s,
      [&] {
        if (!s.status() && s.IdleAtWait()) s.Type(keys[typed++ % keys.size()]);
        return s.status().has_value();
      },
      deadline);
  s.Pump(0);
  return typed;
}

// Every end of a run on the kitty terminal: exit code 0, the query sent once, the flags
// pushed at the waits and popped each time, the terminal's settings as found.
void ExpectCleanEnd(const PtySession& s) {
  ASSERT_TRUE(s.status()) << PrintableTail(s.output());
  EXPECT_TRUE(WIFEXITED(*s.status()));
  EXPECT_EQ(WEXITSTATUS(*s.status()), 0);
  EXPECT_GE(ExpectEveryPushPopped(s.output()), 5) << PrintableTail(s.output());
  EXPECT_EQ(Count(s.output(), kQuery), 1);
  EXPECT_TRUE(SameSettings(s.SettingsBeforeStart(), s.Settings()));
}

TEST(KeyReportsInPtyTest, AShiftPressOrReleaseAloneEndsAWait) {
  const auto deadline = PtySession::Clock::now() + kTimeLimit;
  // The number of waits: ordinary keys, as the protocol sends them, end one each.
  int waits = 0;
  {
    PtySession s(kDemo, 25, 80);
    KittyTerminal t;
    ASSERT_NO_FATAL_FAILURE(StartAtFirstWait(s, t, deadline));
    waits = TypeUntilTheEnd(s, t, {"\x1b[99;5u", "\x1b[13u", "\x1b[97;1;97u"}, deadline);
    ExpectCleanEnd(s);
  }
  ASSERT_GE(waits, 7);

  PtySession s(kDemo, 25, 80);
  KittyTerminal t;
  ASSERT_NO_FATAL_FAILURE(StartAtFirstWait(s, t, deadline));
  const auto type_at_wait = [&](const char* keys) {
    s.Type(keys);
    ASSERT_TRUE(t.PumpUntil(
        s, [&] { return s.IdleAtWait() || s.status(); }, deadline));
    ASSERT_FALSE(s.status()) << PrintableTail(s.output());
  };
  type_at_wait("\x1b[57441;2u");    // Shift down: one wait
  type_at_wait("\x1b[57441;2:3u");  // and up, held when that wait began: one more
  // Both in one read: a wait for each, as the PC's polling saw them.
  type_at_wait("\x1b[57441;2u\x1b[57441;2:3u");
  // Caps Lock with its bit one event late, and a key's release: one wait.
  type_at_wait("\x1b[57358u\x1b[57358;65:3u\x1b[97;65:3u");
  type_at_wait("\x1b[57444;9u\x1b[57444;9:3u");  // Super alone: the PC has no such key
  const int typed = TypeUntilTheEnd(s, t, {"\x1b[13u"}, deadline);
  ExpectCleanEnd(s);
  EXPECT_EQ(typed, waits - 5);
}

TEST(KeyReportsInPtyTest, AChordAtTheLastPromptIsReadToItsReleaseSoThatNoneReachesTheShell) {
  PtySession s(kDemo, 25, 80);
  KittyTerminal t;
  const auto deadline = PtySession::Clock::now() + kTimeLimit;
  ASSERT_NO_FATAL_FAILURE(StartAtFirstWait(s, t, deadline));
  for (int wait = 1; wait <= 8; ++wait) {
    s.Type("\x1b[13u");
    ASSERT_TRUE(t.PumpUntil(
        s, [&] { return s.IdleAtWait() || s.status(); }, deadline));
    ASSERT_FALSE(s.status()) << PrintableTail(s.output());
  }
  ASSERT_EQ(Count(s.output(), "Press any key to exit demo."), 1) << PrintableTail(s.output());
  // Ctrl down ends the wait; Ctrl+D, its release and Ctrl's come 50 ms apart, as typed.
  std::size_t before_last = 0;
  for (const std::string_view event :
       {"\x1b[57442;5u", "\x1b[100;5u", "\x1b[100;5:3u", "\x1b[57442;5:3u"}) {
    before_last = s.output().size();
    s.Type(event);
    const auto next = PtySession::Clock::now() + 50ms;
    t.PumpUntil(
        s, [&] { return PtySession::Clock::now() >= next; }, deadline);
  }
  ASSERT_TRUE(t.PumpUntil(
      s, [&] { return s.status().has_value(); }, deadline));
  s.Pump(0);
  ExpectCleanEnd(s);
  EXPECT_FALSE(s.InputLeft()) << "the rest of the chord went to the shell";
  EXPECT_NE(s.output().find(kPop, before_last), std::string::npos)
      << "the flags came off while keys were held";
}

TEST(KeyReportsInPtyTest, AnAnswerAfterTheTimeOutStillTurnsTheReportsOnAndIsNoKey) {
  PtySession s(kDemo, 25, 80);
  KittyTerminal kitty;
  Late t(kitty);
  const auto deadline = PtySession::Clock::now() + kTimeLimit;
  ASSERT_NO_FATAL_FAILURE(StartAtFirstWait(s, t, deadline));
  // The answer came at the first wait, which pushes the flags then and waits on.
  ASSERT_TRUE(t.PumpUntil(
      s, [&] { return Count(s.output(), kPush) == 1 && s.IdleAtWait(); }, deadline))
      << PrintableTail(s.output());
  EXPECT_TRUE(t.answered_late());
  EXPECT_EQ(Count(s.output(), kPop), 0) << "the answer ended the wait";
  TypeUntilTheEnd(s, t, {"\x1b[13u"}, deadline);
  ExpectCleanEnd(s);
}

TEST(KeyReportsInPtyTest, ASignalOrACrashAtAWaitPopsTheFlags) {
  for (const int sig : {SIGTERM, SIGSEGV}) {
    SCOPED_TRACE(sig);
    PtySession s(kDemo, 25, 80);
    KittyTerminal t;
    const auto deadline = PtySession::Clock::now() + kTimeLimit;
    ASSERT_NO_FATAL_FAILURE(StartAtFirstWait(s, t, deadline));
    ASSERT_EQ(Count(s.output(), kPush), 1);
    kill(s.pid(), sig);
    ASSERT_TRUE(t.PumpUntil(
        s, [&] { return s.status().has_value(); }, deadline));
    s.Pump(0);
    if (sig == SIGTERM) {
      EXPECT_EQ(WEXITSTATUS(*s.status()), 128 + SIGTERM);
    } else {  // killed by it, or, under the sanitizers, reported by theirs
      EXPECT_FALSE(WIFEXITED(*s.status()) && WEXITSTATUS(*s.status()) == 0);
    }
    EXPECT_EQ(ExpectEveryPushPopped(s.output()), 1) << PrintableTail(s.output());
    EXPECT_TRUE(SameSettings(s.SettingsBeforeStart(), s.Settings()));
  }
}

TEST(KeyReportsInPtyTest, ATerminalThatDoesNotSpeakItGetsTheQueryAndNothingMore) {
  PtySession s(kDemo, 25, 80);
  Libvterm t;
  const auto deadline = PtySession::Clock::now() + kTimeLimit;
  ASSERT_NO_FATAL_FAILURE(StartAtFirstWait(s, t, deadline));
  TypeUntilTheEnd(s, t, {"x", "\r", "\x1b[A"}, deadline);
  ASSERT_TRUE(s.status()) << PrintableTail(s.output());
  EXPECT_EQ(WEXITSTATUS(*s.status()), 0);
  std::string out = s.output();
  ASSERT_EQ(Count(out, kQuery), 1);
  out.erase(out.find(kQuery), kQuery.size());
  // No push, pop or set of the protocol's flags, nor another query.
  for (const char* marker : {"\x1b[>", "\x1b[<", "\x1b[=", "\x1b[?u"}) {
    EXPECT_EQ(Count(out, marker), 0) << PrintableTail(marker);
  }
}

}  // namespace
}  // namespace orato::testing
