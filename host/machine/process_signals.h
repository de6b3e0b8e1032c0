// SPDX-License-Identifier: GPL-3.0-or-later
// The signals a desktop run takes in hand as it starts, so that no signal of the system's
// ends it halfway through a file: a write past the file size limit (ulimit -f) and one to a
// pipe nobody reads fail instead, and go the way every other failed write goes; a closed
// terminal ends the run as SIGTERM does.
#pragma once

namespace host {

// SIGXFSZ and SIGPIPE ignored, so that such writes fail with EFBIG and EPIPE; SIGHUP passed
// on as SIGTERM, to whatever takes SIGTERM then (stop_signals.h, or SDL's own close).
void takeProcessSignals();

}  // namespace host
