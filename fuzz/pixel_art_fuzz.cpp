// SPDX-License-Identifier: GPL-3.0-or-later
// The pixel-art reader and packer, on any text: a picture whose rows are all as wide as
// the first, packed four pixels a byte, or a message.
#include <cstdlib>
#include <sstream>

#include "tools/pixel_art/pixel_art.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  tools::PixelArt art;
  std::string error;
  if (!tools::parsePixelArt(in, "art", art, error)) {
    if (error.empty()) std::abort();
    return 0;
  }
  if (art.pixels.size() != static_cast<size_t>(art.width) * art.height) std::abort();
  const auto bytes = tools::packPixels(art);
  if (bytes.size() != static_cast<size_t>(art.height) * ((art.width + 3) / 4)) std::abort();
  return 0;
}
