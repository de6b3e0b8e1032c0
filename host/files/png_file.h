// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures written as PNG files: snapshots, screenshots and the sprite sheet.
#pragma once

#include <filesystem>

#include "host/machine/render.h"

namespace host {

// Throws std::runtime_error naming the file if it cannot be written.
void writePng(const std::filesystem::path& file, const Image& image);

}  // namespace host
