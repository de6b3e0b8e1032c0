// SPDX-License-Identifier: GPL-3.0-or-later
// The checksum a recording keeps of each data file it was made with: FNV-1a 64 over the
// file's bytes, the same function as the state hash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "host/headless/script.h"

namespace host {

// Nothing if the file cannot be read.
std::optional<uint64_t> dataFileChecksum(const std::filesystem::path& file);

// The first data file the recording names whose checksum the one in `dataDir` does not have
// (or which cannot be read there); nothing when they all match, and the recording replays.
std::optional<std::string> firstDifferingDataFile(const RecordingHeader& recording,
                                                  const std::filesystem::path& dataDir);

}  // namespace host
