// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include <cstdio>

#include "host/platform/console.h"

namespace host::platform {
namespace {

// A handle the program was given for a standard stream: a console, a file or a pipe.
bool handedDown(DWORD stream) {
  const HANDLE handle = ::GetStdHandle(stream);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         ::GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

std::wstring wide(const std::string& utf8) {
  const int size =
      ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring text(static_cast<size_t>(size), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text.data(), size);
  return text;
}

}  // namespace

bool connectToConsole() {
  const bool output = handedDown(STD_OUTPUT_HANDLE), errors = handedDown(STD_ERROR_HANDLE);
  if (output && errors) return true;
  // A console's program started it (cmd, PowerShell): its window shows what we say.
  if (!::AttachConsole(ATTACH_PARENT_PROCESS)) return errors;
  // A console without a window shows nothing: Wine's, for a program started with no
  // terminal.
  if (!::GetConsoleWindow()) {
    ::FreeConsole();
    return errors;
  }
  if (!output) std::freopen("CONOUT$", "w", stdout);
  if (!errors) std::freopen("CONOUT$", "w", stderr);
  return true;
}

void showFailureBox(const std::string& message) {
  ::MessageBoxW(nullptr, wide(message).c_str(), L"CAMPEONATO RURAL DE CAZA",
                MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace host::platform
