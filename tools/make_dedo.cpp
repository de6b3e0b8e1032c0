// SPDX-License-Identifier: GPL-3.0-or-later
// make_dedo ART_DIR OUT: builds DEDO.BIN, the graphics bank's file, from the pixel art.
// It holds the scanline table (the frame-buffer offset of each of the 200 screen rows)
// and every bitmap of the sprite catalogue at its offset, after the 7-byte load header.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/machine/memory_map.h"
#include "tools/pixel_art/pixel_art.h"
#include "video/sprite_catalogue.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_dedo ART_DIR OUT\n");
    return 2;
  }
  const std::filesystem::path artDir = argv[1];
  std::vector<uint8_t> data(video::catalogueEnd, 0);

  for (int r = 0; r < 200; ++r) {
    const uint16_t offset = static_cast<uint16_t>(host::frameBufferRowOffset(r));
    data[video::scanlineTableOffset + 2 * r] = static_cast<uint8_t>(offset);
    data[video::scanlineTableOffset + 2 * r + 1] = static_cast<uint8_t>(offset >> 8);
  }

  for (const video::SpriteInfo& s : video::spriteCatalogue) {
    tools::PixelArt art;
    std::string error;
    const auto file = artDir / (std::string(s.file) + ".txt");
    if (!tools::readPixelArt(file, art, error)) {
      std::fprintf(stderr, "make_dedo: %s\n", error.c_str());
      return 1;
    }
    if (art.width != s.pixelWidth() || art.height != s.height) {
      std::fprintf(stderr, "make_dedo: %s is %dx%d pixels, the catalogue says %dx%d\n",
                   file.c_str(), art.width, art.height, s.pixelWidth(), s.height);
      return 1;
    }
    const std::vector<uint8_t> bytes = tools::packPixels(art);
    std::copy(bytes.begin(), bytes.end(), data.begin() + s.offset);
  }

  // The header names the screen's segment at offset 0; only its length is read on load.
  constexpr uint16_t screenSegment = 0xB800;
  const auto header = host::loadHeader(screenSegment, 0, static_cast<uint16_t>(data.size()));
  std::ofstream out(argv[2], std::ios::binary);
  out.write(reinterpret_cast<const char*>(header.data()), header.size());
  out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
  if (!out) {
    std::fprintf(stderr, "make_dedo: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
