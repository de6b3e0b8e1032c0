// Writing what a headless run records: PNG pictures and WAV sound.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "host/render.h"

namespace host {

// Each throws std::runtime_error with a message naming the file if it cannot be written.
void writePng(const std::filesystem::path& file, const Image& image);
void writeWav(const std::filesystem::path& file, int sampleRate,
              const std::vector<int16_t>& samples);

}  // namespace host
