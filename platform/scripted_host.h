// A host without a terminal: each wait for input is answered by a handler, so that
// tests (and programs that drive the PC themselves) can play keys and look at the
// screen at every wait.
#pragma once

#include <cstdint>
#include <functional>

#include "orato/platform/host.h"
#include "orato/platform/machine.h"

namespace orato::platform {

class ScriptedHost : public Host {
 public:
  // Called at each wait; feeds the machine and returns true, or returns false when it
  // has nothing more to give, which ends the program with a run-time error rather
  // than leaving it waiting for ever.
  using WaitHandler = std::function<bool(Machine&, const char* place)>;

  void OnWait(WaitHandler handler) { handler_ = std::move(handler); }

  void AwaitInput(const char* place) override;
  bool BreakFlag() const override { return break_flag_; }
  void SetBreakFlag(bool on) override { break_flag_ = on; }
  std::uint32_t TimeOfDayMs() const override { return time_ms_; }
  bool Shutdown() override {
    ++shutdowns_;
    return shutdown_ok_;
  }

  void SetTimeOfDayMs(std::uint32_t ms) { time_ms_ = ms; }
  void FailShutdown() { shutdown_ok_ = false; }
  int waits() const { return waits_; }
  int shutdowns() const { return shutdowns_; }

  // The run-time error number used when the script runs dry.
  static constexpr int kNoInput = 199;

 private:
  WaitHandler handler_;
  bool break_flag_ = true;
  bool shutdown_ok_ = true;
  std::uint32_t time_ms_ = 0;
  int waits_ = 0;
  int shutdowns_ = 0;
};

}  // namespace orato::platform
