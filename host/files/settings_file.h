// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: the window's settings kept between runs (host/present/settings.h), read
// at start-up and written whole by the options, never half-way.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "host/present/settings.h"

namespace host {

// In the user's configuration folder, in a folder of the program's own.
inline constexpr const char* settingsFolderName = "caza";
inline constexpr const char* settingsFileName = "settings.ini";

// Reads `file` into `settings`. A missing file is no problem; a line that cannot be taken is
// left out and the rest read. Returns what to tell the player: a line for each line left out,
// naming the file and the line, or one for a file that cannot be read at all.
std::vector<std::string> loadSettingsFile(const std::filesystem::path& file, Settings& settings);

// Writes `settings` as the whole of `file` (its folder made if need be), through a new file
// renamed over it. Throws std::runtime_error with the reason when it cannot.
void saveSettingsFile(const std::filesystem::path& file, const Settings& settings);

}  // namespace host
