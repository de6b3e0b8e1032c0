// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own folders and clock, as the system names them.
#pragma once

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace host::platform {

// Where the user keeps pictures, best first: on X desktops the folder `xdg-user-dir
// PICTURES` names, then the home folder; on Windows the Pictures folder. Each may be empty
// or missing: the caller checks.
std::vector<std::filesystem::path> picturesFolders();

// Where the user's programs keep their settings: $XDG_CONFIG_HOME (when it names a folder
// from the root), else ~/.config; on Windows the roaming application data folder. Empty when
// the system names none.
std::filesystem::path configFolder();
// Where they keep their data: $XDG_DATA_HOME (when it names a folder from the root), else
// ~/.local/share; on Windows the local application data folder. Empty when the system names
// none.
std::filesystem::path dataFolder();

// The folder a portable copy keeps its settings and records in: on Windows the program's
// own, when a file named `portableMarker` stands beside caza.exe (as in a copy carried on
// a USB stick); otherwise none, and they go into the user's folders.
inline constexpr const char* portableMarker = "portable.txt";
std::optional<std::filesystem::path> portableFolder();

// `when` in the user's time zone.
std::tm localTime(std::time_t when);

}  // namespace host::platform
