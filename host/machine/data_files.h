// SPDX-License-Identifier: GPL-3.0-or-later
// Loading the game's data files into the graphics bank. Each file starts with the load
// header (host/machine/memory_map.h). The data goes to the offset the caller gives, whatever the
// header names.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "host/machine/graphics_bank.h"
#include "host/machine/memory_map.h"

namespace host {

// Loads `file` into `bank` at `offset`; at most `capacity` bytes may be placed there.
// Returns a one-line message naming the file and the fault, or nothing on success.
// A length word larger than the file loads the bytes that are there. With `checksum`, the
// FNV-1a 64 of the bytes loaded, header and data, goes there: for a file that holds no more
// than its header names, the checksum of the whole file.
std::optional<std::string> loadIntoBank(const std::filesystem::path& file, GraphicsBank& bank,
                                        uint16_t offset, uint32_t capacity,
                                        uint64_t* checksum = nullptr);

}  // namespace host
