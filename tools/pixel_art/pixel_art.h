// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the text pixel art of assets/sprites: one character per pixel, '.' black,
// 'c' light cyan, 'r' light red, 'w' white; lines starting with '#' are comments.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <string>
#include <vector>

namespace tools {

struct PixelArt {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // palette indices 0-3, rows top to bottom
};

// Reads an art file; on error returns false with a message naming the file and line.
bool readPixelArt(const std::filesystem::path& file, PixelArt& art, std::string& error);
// The same from a stream; `name` stands for the file in messages.
bool parsePixelArt(std::istream& in, const std::string& name, PixelArt& art, std::string& error);

// Packs art into the frame buffer's byte order: four pixels a byte, leftmost in the top bits.
std::vector<uint8_t> packPixels(const PixelArt& art);

}  // namespace tools
