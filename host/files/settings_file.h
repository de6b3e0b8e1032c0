// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: the window's settings kept between runs (host/present/settings.h), read
// at start-up and updated by the options, never half-way. Several windows may share it, and
// the player may edit it by hand meanwhile: each update merges one program's own changes into
// what the file holds at that moment, under a lock all of them take, so none undoes another.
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
// naming the file and the line, or one for a file that cannot be read at all. Temporary files
// a program killed while writing it left behind are removed.
std::vector<std::string> loadSettingsFile(const std::filesystem::path& file, Settings& settings);

// Holding the lock beside `file` (its folder made if need be): the settings of `changed`
// taken from `now` into what the file holds at this moment, and the file replaced through a
// new one. The file names the settings it named before and the changed ones, no others.
// Throws std::runtime_error with the reason when it cannot, a file that cannot be read as
// settings too (it is never written over); the file is then as it was.
void updateSettingsFile(const std::filesystem::path& file, const Settings& now,
                        const SettingSet& changed);

}  // namespace host
