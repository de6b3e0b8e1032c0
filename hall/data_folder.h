// SPDX-License-Identifier: GPL-3.0-or-later
// Where the hall keeps its store when none is named: caza-hall/hall.sqlite in the user's
// data folder ($XDG_DATA_HOME, or ~/.local/share).
#pragma once

#include <filesystem>

namespace hall {

// Empty where the environment names no folder at all.
std::filesystem::path defaultStoreFile();

}  // namespace hall
