// SPDX-License-Identifier: GPL-3.0-or-later
// A store written out to a folder and read back into another: DIR/entries.jsonl, one entry
// a line with its rounds, and DIR/recordings/SHA256.caza, each recording as it was sent.
// An import replays every recording again and stores what its replay reaches: the figures
// of the export are never taken on trust.
#pragma once

#include <filesystem>
#include <iosfwd>

#include "hall/replay_judge.h"
#include "hall/store.h"

namespace hall {

// Writes every recording and entry of `store`, hidden ones too; the count of entries.
// Throws std::runtime_error where the folder cannot be written.
int64_t exportStore(Store& store, const std::filesystem::path& folder);

// Replays each recording the folder's entries name and takes it into `store`, hiding the
// entries the export had hidden. Says on `log` each recording refused or whose replay
// differs from the export; whether every one was taken as exported.
bool importStore(Store& store, const std::filesystem::path& folder,
                 const std::filesystem::path& dataDirectory, const ReplayLimits& limits,
                 std::ostream& log);

}  // namespace hall
