// SPDX-License-Identifier: GPL-3.0-or-later
// The user's folders and clock on POSIX systems.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "host/platform/user_folders.h"

namespace host::platform {
namespace {

// The first line `xdg-user-dir PICTURES` prints; empty if it is missing or fails.
std::string xdgPicturesFolder() {
  const std::unique_ptr<FILE, int (*)(FILE*)> out(::popen("xdg-user-dir PICTURES 2>/dev/null", "r"),
                                                  ::pclose);
  if (!out) return {};
  std::array<char, 4096> line{};
  if (!std::fgets(line.data(), static_cast<int>(line.size()), out.get())) return {};
  std::string folder = line.data();
  while (!folder.empty() && (folder.back() == '\n' || folder.back() == '\r')) folder.pop_back();
  return folder;
}

}  // namespace

std::vector<std::filesystem::path> picturesFolders() {
  std::vector<std::filesystem::path> folders{xdgPicturesFolder()};
  if (const char* home = std::getenv("HOME")) folders.emplace_back(home);
  return folders;
}

std::filesystem::path configFolder() {
  // A relative XDG_CONFIG_HOME is to be ignored, as the base directory rules say.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/') return config;
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".config";
  }
  return {};
}

std::filesystem::path dataFolder() {
  if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/') return data;
  if (const char* home = std::getenv("HOME"); home && *home) {
    return std::filesystem::path(home) / ".local" / "share";
  }
  return {};
}

// Only the Windows zip is carried from machine to machine as it is.
std::optional<std::filesystem::path> portableFolder() {
  return std::nullopt;
}

std::tm localTime(std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  return local;
}

}  // namespace host::platform
