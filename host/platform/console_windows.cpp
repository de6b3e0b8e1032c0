// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include "host/platform/console.h"

namespace host::platform {

// Detaches from the console only when this process is alone on it; a count of 0 (failure) changes
// nothing.
void releaseLoneConsole() {
  DWORD processes[2];
  if (::GetConsoleProcessList(processes, 2) == 1) ::FreeConsole();
}

}  // namespace host::platform
