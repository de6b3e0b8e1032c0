// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own folders and clock, as the system names them.
#pragma once

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

namespace host::platform {

// Where the user keeps pictures, best first: on X desktops the folder `xdg-user-dir
// PICTURES` names, then the home folder; on Windows the Pictures folder. Each may be empty
// or missing: the caller checks.
std::vector<std::filesystem::path> picturesFolders();

// `when` in the user's time zone.
std::tm localTime(std::time_t when);

}  // namespace host::platform
