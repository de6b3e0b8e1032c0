// SPDX-License-Identifier: GPL-3.0-or-later
// A sprite's pixels read out of the bank: four to a byte, the leftmost in the top bits.
#include "video/sprite_picture.h"

namespace video {

host::Image spritePicture(const host::GraphicsBank& bank, Sprite s) {
  const SpriteInfo& info = sprite(s);
  host::Image picture;
  picture.width = info.pixelWidth();
  picture.height = info.height;
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  for (int row = 0; row < picture.height; ++row) {
    for (int col = 0; col < picture.width; ++col) {
      const uint8_t b =
          bank.byte(static_cast<uint16_t>(info.offset + row * info.byteWidth() + col / 4));
      const int colour = b >> (6 - 2 * (col % 4)) & 3;
      picture.pixels[static_cast<size_t>(row) * picture.width + col] =
          host::graphicsPalette[colour];
    }
  }
  return picture;
}

}  // namespace video
