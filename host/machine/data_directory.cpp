// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the data folder: the command line's, then the program's, then the installed one.
#include "host/machine/data_directory.h"

#include <system_error>
#include <vector>

#include "host/platform/native_files.h"

namespace host {

std::optional<std::filesystem::path> programDirectory() {
  const auto self = platform::programFile();
  if (!self) return std::nullopt;
  return self->parent_path();
}

std::filesystem::path findDataDirectory(const std::optional<std::filesystem::path>& given) {
  if (given) return *given;
  std::vector<std::filesystem::path> candidates;
  std::error_code ec;
  if (const auto self = programDirectory()) {
    candidates.push_back(*self);
    // Installed under any prefix: bin/caza finds share/caza beside it, and the Debian
    // games layout's games/caza finds share/games/caza.
    candidates.push_back(self->parent_path() / "share" / "caza");
    candidates.push_back(self->parent_path() / "share" / "games" / "caza");
  }
  candidates.emplace_back(CAZA_INSTALL_DATADIR);
  for (const auto& dir : candidates) {
    if (std::filesystem::exists(dir / "DEDO.BIN", ec)) return dir;
  }
  // None has the files: the load will report the first place looked at.
  return candidates.front();
}

}  // namespace host
