// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/machine/stop_signals.h"

#include <csignal>

namespace host {
namespace {

// A signal handler may do very little, so it only stores the signal's number here for
// stopSignalArrived to poll later.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void onStopSignal(int signal) {
  stopSignal = signal;
}

}  // namespace

void noteStopSignals() {
  std::signal(SIGINT, onStopSignal);
  std::signal(SIGTERM, onStopSignal);
}

bool stopSignalArrived() {
  return stopSignal != 0;
}

}  // namespace host
