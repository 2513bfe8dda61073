// A fresh in-memory PC with a scripted host, as the console finds it at start-up.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>

#include "orato/console/screen_services.h"
#include "orato/platform/exit_chain.h"
#include "orato/platform/machine.h"
#include "orato/platform/scripted_host.h"

namespace orato::testing {

class ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prior_host_ = platform::Pc().host;
    platform::SetHost(&host_);
    platform::ResetMachine();
    platform::SetExitChainHead(nullptr);
    StartScreenServices();
  }
  void TearDown() override {
    platform::SetExitChainHead(nullptr);
    platform::SetHost(prior_host_);
  }

  platform::PcScreen& screen() { return platform::Pc().screen; }
  platform::PcKeyboard& keyboard() { return platform::Pc().keyboard; }

  // The characters of one row, from column `col` on, `n` of them.
  std::string RowText(int row, int col = 1, int n = platform::kCols) {
    std::string s;
    for (int c = col; c < col + n; ++c) s += static_cast<char>(screen().At(row, c).ch);
    return s;
  }

  platform::ScriptedHost host_;
  platform::Host* prior_host_ = nullptr;
};

}  // namespace orato::testing
