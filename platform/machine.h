// The one PC the program runs on: its screen, its keyboard and the host behind them.
#pragma once

#include "orato/platform/host.h"
#include "orato/platform/pc_keyboard.h"
#include "orato/platform/pc_screen.h"

namespace orato::platform {

struct Machine {
  PcScreen screen;
  PcKeyboard keyboard;
  Host* host = nullptr;
};

// Installed by the entry (the terminal) or by a test (a scripted host). While none is,
// the host is the standard output one, which writes each finished row as a line.
Machine& Pc();
Host& TheHost();
void SetHost(Host* host);
// A fresh screen and keyboard, keeping the host.
void ResetMachine();

}  // namespace orato::platform
