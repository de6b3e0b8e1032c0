// SPDX-License-Identifier: GPL-3.0-or-later
// sprite_sheet DEDO.BIN OUT.png: every sprite of the catalogue, enlarged and labelled with
// its name, offset and size, on one sheet for reviewing the art as the game will draw it.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "host/files/png_file.h"
#include "host/machine/data_files.h"
#include "host/machine/font8x8.h"
#include "host/machine/memory_map.h"
#include "host/machine/render.h"
#include "video/sprite_catalogue.h"

namespace {

constexpr int zoom = 3;
constexpr int margin = 12;
constexpr int sheetWidth = 1200;
constexpr uint32_t background = 0x202028;  // not black, so the sprites' black shows
constexpr uint32_t labelColour = 0xFFFF55;

// Sets only the lit bits of each 8x8 glyph, leaving the background between them. Text is cut off
// at the right and bottom edges only, so x and y must not be negative.
void text(host::Image& img, int x, int y, const std::string& s) {
  for (size_t i = 0; i < s.size(); ++i) {
    const host::Glyph& g = host::glyph(static_cast<uint8_t>(s[i]));
    for (int r = 0; r < 8; ++r) {
      for (int c = 0; c < 8; ++c) {
        const int px = x + static_cast<int>(i) * 8 + c, py = y + r;
        if ((g[r] & (0x80 >> c)) && px < img.width && py < img.height) {
          img.pixels[static_cast<size_t>(py) * img.width + px] = labelColour;
        }
      }
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sprite_sheet DEDO.BIN OUT.png\n");
    return 2;
  }
  host::GraphicsBank bank;
  if (auto error = host::loadIntoBank(argv[1], bank, host::dedoOffset, host::dedoCapacity)) {
    std::fprintf(stderr, "sprite_sheet: %s\n", error->c_str());
    return 1;
  }
  // Lay the sprites out in rows, left to right; the pixels are drawn 1.2 times taller than
  // wide, as on the player's screen.
  struct Place {
    const video::SpriteInfo* sprite;
    int x, y;
  };
  std::vector<Place> places;
  int x = margin, y = margin, rowHeight = 0;
  // Multiplying before dividing keeps the fraction until the end: 16 rows become 16 * 3 * 6 / 5 =
  // 57. The extra 24 hold the two label lines, which take 22, and a small gap.
  auto heightOf = [](const video::SpriteInfo& s) { return s.height * zoom * 6 / 5 + 24; };
  for (const auto& s : video::spriteCatalogue) {
    // The second label line needs up to 11 characters, as in "2A70 128x96", so 12 keeps it clear
    // of the next sprite even when the file name is short.
    const int labelWidth = 8 * std::max<int>(static_cast<int>(s.file.size()), 12);
    const int w = std::max(s.pixelWidth() * zoom, labelWidth);
    if (x + w > sheetWidth - margin) {
      x = margin;
      y += rowHeight + margin;
      rowHeight = 0;
    }
    places.push_back({&s, x, y});
    x += w + margin;
    rowHeight = std::max(rowHeight, heightOf(s));
  }
  host::Image img;
  img.width = sheetWidth;
  // The height is known only once everything is placed, hence the separate drawing pass. The last
  // row's height has not been added to y yet.
  img.height = y + rowHeight + margin;
  img.pixels.assign(static_cast<size_t>(img.width) * img.height, background);
  for (const Place& p : places) {
    const video::SpriteInfo& s = *p.sprite;
    char offset[16];
    std::snprintf(offset, sizeof offset, "%04X", s.offset);
    text(img, p.x, p.y, std::string(s.file));
    text(img, p.x, p.y + 10,
         std::string(offset) + " " + std::to_string(s.pixelWidth()) + "x" +
             std::to_string(s.height));
    const int top = p.y + 22;
    for (int r = 0; r < s.height * zoom * 6 / 5; ++r) {
      const int row = r * 5 / (zoom * 6);
      for (int c = 0; c < s.pixelWidth() * zoom; ++c) {
        const int col = c / zoom;
        // A row is 2 * words bytes. In the sight, at 0x18C0 with 2 words, row 1 and column 5 give
        // 0x18C0 + 4 + 1 = 0x18C5.
        const uint8_t b = bank.byte(static_cast<uint16_t>(s.offset + row * 2 * s.words + col / 4));
        // The shift binds tighter than the mask: column 5 is the second pixel of its byte, so the
        // byte moves right by 4 before the low two bits are kept.
        const int colour = b >> (6 - 2 * (col % 4)) & 3;
        img.pixels[static_cast<size_t>(top + r) * img.width + p.x + c] =
            host::graphicsPalette[colour];
      }
    }
  }
  try {
    // Failure to write arrives as an exception, turned here into a message and exit status 1 like
    // the load error above.
    host::writePng(argv[2], img);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sprite_sheet: %s\n", e.what());
    return 1;
  }
  return 0;
}
