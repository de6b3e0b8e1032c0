// SPDX-License-Identifier: GPL-3.0-or-later
// The user's folders and clock on Windows.
#include <windows.h>
// After windows.h, which they build on.
#include <knownfolders.h>
#include <shlobj.h>

#include "host/machine/data_directory.h"
#include "host/platform/user_folders.h"

namespace host::platform {

// Asks the shell for the user's folders, copying each path before the shell's string is freed,
// which happens on failure too. A folder the shell cannot give leaves an empty list or path. The
// portable folder hangs on a marker file instead.
std::vector<std::filesystem::path> picturesFolders() {
  std::vector<std::filesystem::path> folders;
  PWSTR pictures = nullptr;
  if (::SHGetKnownFolderPath(FOLDERID_Pictures, 0, nullptr, &pictures) == S_OK) {
    folders.emplace_back(pictures);
  }
  ::CoTaskMemFree(pictures);
  return folders;
}

std::filesystem::path configFolder() {
  std::filesystem::path folder;
  PWSTR roaming = nullptr;
  if (::SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &roaming) == S_OK) {
    folder = roaming;
  }
  ::CoTaskMemFree(roaming);
  return folder;
}

std::filesystem::path dataFolder() {
  std::filesystem::path folder;
  PWSTR local = nullptr;
  if (::SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &local) == S_OK) folder = local;
  ::CoTaskMemFree(local);
  return folder;
}

std::optional<std::filesystem::path> portableFolder() {
  const auto self = programDirectory();
  std::error_code ec;
  // With the error code a failed look does not throw: it counts as no marker, as does a directory
  // of that name.
  if (self && std::filesystem::is_regular_file(*self / portableMarker, ec)) return *self;
  return std::nullopt;
}

std::tm localTime(std::time_t when) {
  // Microsoft's localtime_s takes the result first, then the time.
  std::tm local{};
  ::localtime_s(&local, &when);
  return local;
}

}  // namespace host::platform
