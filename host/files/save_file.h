// SPDX-License-Identifier: GPL-3.0-or-later
// The save file of --save: read at start-up, set aside, never overwritten, when it cannot
// be used, and updated whenever the game changes what it keeps. Several programs may share
// it: each update merges one program's own changes into what the file holds at that moment,
// under a lock all of them take, so none undoes another's.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "host/machine/saved_game.h"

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
// `file`.damaged (or .damaged-2, -3... whichever is free) and reported. Temporary files a
// program killed while saving left behind are removed first, under the lock.
SaveLoad loadSaveFile(const std::filesystem::path& file);

// What to keep, from what the file holds now (nullopt: no file, or one just set aside).
using SaveMerge = std::function<SavedGame(const std::optional<SavedGame>& kept)>;

// Holding the lock beside `file`: reads what it holds now (a damaged file is set aside
// first, and `problem` says so), merges, and puts the result in its place through a new file
// of its own name, so that a reader finds the old text or the new, never half of one.
// Temporary files a program killed while saving left behind are removed first. Throws
// std::runtime_error, with the system's reason, when the result cannot be saved; the file is
// then as it was.
void updateSaveFile(const std::filesystem::path& file, const SaveMerge& merge,
                    std::string& problem);

// Puts `text` in `file`'s place through a new file of its own, synced and renamed over it:
// a reader finds the old text or the new, never half of one. Throws std::runtime_error, with
// the system's reason, when it cannot; the file is then as it was.
void replaceFileWith(const std::filesystem::path& file, const std::string& text);

// The lock a file replaced through replaceFileWith is updated under: a file of its own
// beside it, as a lock on the replaced file would keep out no one who opens the new one.
std::filesystem::path lockFileOf(const std::filesystem::path& file);

// Every update happens under the lock, so a temporary file of replaceFileWith found while
// holding it is left by a program that was killed while writing (or a name someone else
// put there): neither may block a save, and a link there is removed, never followed.
void removeStaleTemporaries(const std::filesystem::path& file);

}  // namespace host
