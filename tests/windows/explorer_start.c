// SPDX-License-Identifier: GPL-3.0-or-later
// explorer_start.exe PROGRAM ARGUMENTS...: starts PROGRAM as Explorer starts a program
// that is double-clicked, with no console and no standard handles, waits for it and ends
// with its exit status (120 when it cannot be started). scripts/windows_tests.sh builds it
// with the cross compiler: Wine hands a program started from a shell that shell's output.
#include <windows.h>

int wmain(void) {
  FreeConsole();
  // The command line past this program's own name, quoted or not.
  wchar_t* line = GetCommandLineW();
  int quoted = 0;
  for (; *line && (quoted || *line != L' '); ++line) {
    if (*line == L'"') quoted = !quoted;
  }
  while (*line == L' ') ++line;
  STARTUPINFOW start = {0};
  start.cb = sizeof start;
  start.dwFlags = STARTF_USESTDHANDLES;  // and all three of them none
  PROCESS_INFORMATION process;
  if (!CreateProcessW(NULL, line, NULL, NULL, FALSE, DETACHED_PROCESS, NULL, NULL, &start,
                      &process)) {
    return 120;
  }
  WaitForSingleObject(process.hProcess, INFINITE);
  DWORD status = 120;
  GetExitCodeProcess(process.hProcess, &status);
  return (int)status;
}
