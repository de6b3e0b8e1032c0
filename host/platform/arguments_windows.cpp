// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>
// After windows.h, which it builds on.
#include <shellapi.h>

#include "host/platform/arguments.h"

namespace host::platform {
namespace {

// Splits the process's wide command line and converts each piece to UTF-8, falling back to
// main()'s own arguments when the split fails.
std::string utf8Of(const wchar_t* text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
  // The size counts the terminating zero, so 1 is an empty string and 0 a failure.
  if (size <= 1) return {};
  std::string out(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, out.data(), size, nullptr, nullptr);
  out.pop_back();  // the terminating zero
  return out;
}

}  // namespace

std::vector<std::string> utf8Arguments(int argc, char** argv) {
  int count = 0;
  // One block for the whole array, freed below once copied.
  LPWSTR* wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (!wide) return {argv, argv + argc};
  std::vector<std::string> arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(utf8Of(wide[i]));
  ::LocalFree(wide);
  return arguments;
}

}  // namespace host::platform
