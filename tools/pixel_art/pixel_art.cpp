// SPDX-License-Identifier: GPL-3.0-or-later
// Reading the text pixel art and packing it into the graphics bank's two-bit pixels.
#include "tools/pixel_art/pixel_art.h"

#include <fstream>

namespace tools {
namespace {

// The index doubles as the two-bit value packPixels shifts into a byte. -1 lies outside 0-3, so
// parsePixelArt can tell a stray character from black.
int colourOf(char c) {
  switch (c) {
    case '.':
      return 0;
    case 'c':
      return 1;
    case 'r':
      return 2;
    case 'w':
      return 3;
    default:
      return -1;
  }
}

}  // namespace

bool readPixelArt(const std::filesystem::path& file, PixelArt& art, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file.string() + ": cannot open";
    return false;
  }
  return parsePixelArt(in, file.string(), art, error);
}

bool parsePixelArt(std::istream& in, const std::string& name, PixelArt& art, std::string& error) {
  // Rows are appended below and height 0 means no row has come yet, so old contents must go first.
  // After a failure art keeps whatever was read before the bad character or row.
  art = {};
  std::string line;
  int lineNumber = 0;
  while (std::getline(in, line)) {
    ++lineNumber;
    // getline removes only the '\n'; with CRLF line ends the '\r' would otherwise count as a
    // pixel.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    if (art.height == 0) art.width = static_cast<int>(line.size());
    if (static_cast<int>(line.size()) != art.width) {
      error = name + ":" + std::to_string(lineNumber) + ": row is " + std::to_string(line.size()) +
              " pixels wide, the first row " + std::to_string(art.width);
      return false;
    }
    for (char c : line) {
      const int colour = colourOf(c);
      if (colour < 0) {
        error = name + ":" + std::to_string(lineNumber) + ": '" + std::string(1, c) +
                "' is not one of . c r w";
        return false;
      }
      art.pixels.push_back(static_cast<uint8_t>(colour));
    }
    ++art.height;
  }
  // Input holding nothing but comments and blank lines also succeeds, giving a 0x0 picture.
  return true;
}

std::vector<uint8_t> packPixels(const PixelArt& art) {
  // Each row starts on a fresh byte, so the width is rounded up: 10 pixels take 3 bytes, the last
  // half used. The bytes must start at zero because the pixels are OR-ed in.
  std::vector<uint8_t> bytes(static_cast<size_t>(art.height) * ((art.width + 3) / 4));
  const int rowBytes = (art.width + 3) / 4;
  for (int y = 0; y < art.height; ++y) {
    for (int x = 0; x < art.width; ++x) {
      const uint8_t p = art.pixels[static_cast<size_t>(y) * art.width + x];
      // For example, the row "wc.r" is 3, 1, 0, 2, which packs as 11 01 00 10, or 0xD2.
      bytes[static_cast<size_t>(y) * rowBytes + x / 4] |=
          static_cast<uint8_t>(p << (6 - 2 * (x % 4)));
    }
  }
  return bytes;
}

}  // namespace tools
