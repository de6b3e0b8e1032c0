// SPDX-License-Identifier: GPL-3.0-or-later
// Where the data files are: a folder given on the command line, else the program's own
// folder (a build tree), else share/caza beside the program's bin folder (share/games/caza
// beside games/ in the Debian layout), else the data folder of the configured install prefix.
#pragma once

#include <filesystem>
#include <optional>

namespace host {

// The folder the running program is in, if the system says.
std::optional<std::filesystem::path> programDirectory();

std::filesystem::path findDataDirectory(const std::optional<std::filesystem::path>& given);

}  // namespace host
