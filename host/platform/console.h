// SPDX-License-Identifier: GPL-3.0-or-later
// Where the program's messages go. On Windows caza.exe is a windowed program: started from
// Explorer it gets no console (none flashes open), so what it says has nowhere to go
// unless it was started from a console or its output is sent to a file or pipe.
#pragma once

#include <string>

namespace host::platform {

// Sends standard output and error to the console caza.exe was started from, where they
// are not sent elsewhere already. Call first, before anything is written. Answers whether
// standard error reaches anyone: a console, a file or a pipe (on other systems, always).
bool connectToConsole();

// Shows `message` (UTF-8) in a message box, for a failure that would reach nobody
// otherwise; returns when the player closes it. Does nothing on other systems.
void showFailureBox(const std::string& message);

}  // namespace host::platform
