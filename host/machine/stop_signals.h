// SPDX-License-Identifier: GPL-3.0-or-later
// SIGINT and SIGTERM, for a program that must end cleanly when asked to (a recording that
// writes its end, a run that keeps the records): the signal is only noted, and the backend
// ends the game at its next step, as closing the window does.
#pragma once

namespace host {

// From now on SIGINT and SIGTERM are noted instead of ending the program at once.
void noteStopSignals();
// Whether one of them has come since.
bool stopSignalArrived();

}  // namespace host
