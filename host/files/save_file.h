// SPDX-License-Identifier: GPL-3.0-or-later
// The save file of --save: read at start-up, replaced whole whenever it changes, and set
// aside, never overwritten, when it cannot be used.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "host/saved_game.h"

namespace host {

inline constexpr const char* saveFileName = "records-and-keys.txt";

struct SaveLoad {
  std::optional<SavedGame> saved;  // nullopt: start with the game's defaults
  // One line for the player when the file was there but could not be used: what was wrong,
  // and the name it was set aside under. Empty when all went well or there was no file.
  std::string problem;
  // False when a damaged file could not be set aside: it must not be written over.
  bool writable = true;
};

// Reads `file`. A missing file is no problem; a damaged or unreadable one is renamed to
// `file`.damaged (or .damaged-2, -3... whichever is free) and reported.
SaveLoad loadSaveFile(const std::filesystem::path& file);

// Writes the text into a new file beside `file`, then renames it over `file`, so a crash
// leaves the old file or the new one, never half of one. Throws std::runtime_error.
void writeSaveFile(const std::filesystem::path& file, const SavedGame& saved);

}  // namespace host
