// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/machine/process_signals.h"

#include <csignal>

namespace host {
namespace {

#ifdef SIGHUP
// raise() is safe in a handler: SIGTERM's own handler (or its default) runs at once.
extern "C" void onHangUp(int) {
  std::raise(SIGTERM);
}
#endif

}  // namespace

void takeProcessSignals() {
  // Windows has none of the three.
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);
#endif
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
#ifdef SIGHUP
  std::signal(SIGHUP, onHangUp);
#endif
}

}  // namespace host
