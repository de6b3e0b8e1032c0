// SPDX-License-Identifier: GPL-3.0-or-later
// Sound written as a WAV file: mono, 16-bit samples.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace host {

// Throws std::runtime_error naming the file if it cannot be written.
void writeWav(const std::filesystem::path& file, int sampleRate,
              const std::vector<int16_t>& samples);

}  // namespace host
