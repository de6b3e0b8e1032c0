// SPDX-License-Identifier: GPL-3.0-or-later
// The checksum a recording keeps of each data file it was made with: FNV-1a 64 over the
// file's bytes, the same function as the state hash.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace host {

// Nothing if the file cannot be read.
std::optional<uint64_t> dataFileChecksum(const std::filesystem::path& file);

}  // namespace host
