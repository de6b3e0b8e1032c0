// SPDX-License-Identifier: GPL-3.0-or-later
// make_icons [--maskable] SPRITE_DIR ICON_DIR OUT_DIR SIZE...: the desktop icons, drawn from
// the game's own pixel art. A mallard crosses the picture with the gunsight ahead of it, where a
// hunter aims; the sight is laid on by exclusive-or, as the game draws it, so where its ring
// crosses the white bird it shows black. The picture is 32x32 art pixels; the icons of 32
// pixels and more are that picture scaled nearest-neighbour. Below 32 pixels, halving would
// drop every other pixel of the bird, so those sizes scale the duck drawn by hand at 16
// pixels (ICON_DIR/duck_16.txt) instead.
// The background is transparent, and every drawn shape gets a one-pixel black outline so the
// white bird stands out on a light panel as well as on a dark one. Written as
// OUT_DIR/NxN/apps/caza.png.
// --maskable draws the icons a phone may cut to any shape (a circle, a rounded square): the
// picture in the middle of a solid black square twice its size, so that all of it lies
// inside the central circle of 80% of the width that every such cut keeps.
#include <png.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/machine/render.h"
#include "tools/pixel_art/pixel_art.h"

namespace {

constexpr int pictureSize = 32;
constexpr int smallPictureSize = 16;
constexpr int maskablePictureSize = 2 * pictureSize;

// Where the art goes on the picture: the duck below, the sight ahead of its head.
constexpr int duckLeft = 0, duckTop = 9;
constexpr int sightLeft = 16, sightTop = 0;

// A pixel of the icon: nothing (transparent), or one of the four colours.
constexpr uint8_t transparent = 4;

struct Picture {
  int size = 0;
  std::vector<uint8_t> pixels;  // colours 0-3 or `transparent`, rows top to bottom

  uint8_t& at(int x, int y) { return pixels[static_cast<size_t>(y) * size + x]; }
  uint8_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * size + x]; }
};

Picture blankPicture(int size) {
  return {size, std::vector<uint8_t>(static_cast<size_t>(size) * size, transparent)};
}

// The art's black pixels are see-through, as on the game's screen; the others are combined
// by exclusive-or with what is already there (nothing counting as black).
void drawExclusiveOr(const tools::PixelArt& art, int left, int top, Picture& picture) {
  for (int y = 0; y < art.height; ++y) {
    for (int x = 0; x < art.width; ++x) {
      const int px = left + x, py = top + y;
      if (px < 0 || py < 0 || px >= picture.size || py >= picture.size) continue;
      const uint8_t colour = art.pixels[static_cast<size_t>(y) * art.width + x];
      if (colour == 0) continue;
      uint8_t& pixel = picture.at(px, py);
      pixel = static_cast<uint8_t>((pixel == transparent ? 0 : pixel) ^ colour);
    }
  }
}

// Turns black every transparent pixel that touches a drawn one, across or diagonally.
void outline(Picture& picture) {
  const Picture before = picture;
  for (int y = 0; y < picture.size; ++y) {
    for (int x = 0; x < picture.size; ++x) {
      if (before.at(x, y) != transparent) continue;
      for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx < 0 || ny < 0 || nx >= picture.size || ny >= picture.size) continue;
          if (before.at(nx, ny) != transparent) picture.at(x, y) = 0;
        }
      }
    }
  }
}

// Turns black what the outline left transparent inside a closed shape (the sight's lens), so
// only the outside shows through.
void fillEnclosed(Picture& picture) {
  std::vector<bool> outside(picture.pixels.size(), false);
  std::vector<std::pair<int, int>> todo;
  for (int i = 0; i < picture.size; ++i) {
    todo.insert(todo.end(), {{i, 0}, {i, picture.size - 1}, {0, i}, {picture.size - 1, i}});
  }
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    if (x < 0 || y < 0 || x >= picture.size || y >= picture.size) continue;
    const size_t i = static_cast<size_t>(y) * picture.size + x;
    if (outside[i] || picture.pixels[i] != transparent) continue;
    outside[i] = true;
    todo.insert(todo.end(), {{x + 1, y}, {x - 1, y}, {x, y + 1}, {x, y - 1}});
  }
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    if (!outside[i] && picture.pixels[i] == transparent) picture.pixels[i] = 0;
  }
}

// Writes a palette PNG of the picture scaled to size x size; palette entry 4 is transparent.
// The picture centred on a solid black square of `size` art pixels.
Picture onBlackSquare(const Picture& picture, int size) {
  Picture square{size, std::vector<uint8_t>(static_cast<size_t>(size) * size, 0)};
  const int offset = (size - picture.size) / 2;
  for (int y = 0; y < picture.size; ++y) {
    for (int x = 0; x < picture.size; ++x) {
      const uint8_t colour = picture.at(x, y);
      square.at(offset + x, offset + y) = colour == transparent ? 0 : colour;
    }
  }
  return square;
}

bool writeIcon(const std::filesystem::path& file, const Picture& picture, int size) {
  std::unique_ptr<FILE, int (*)(FILE*)> fp(std::fopen(file.c_str(), "wb"), std::fclose);
  if (!fp) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_byte> row(static_cast<size_t>(size));
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, fp.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(size), static_cast<png_uint_32>(size), 8,
               PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_color palette[5] = {};
  for (int i = 0; i < 4; ++i) {
    const uint32_t c = host::graphicsPalette[i];
    palette[i] = {static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                  static_cast<png_byte>(c)};
  }
  png_set_PLTE(png, info, palette, 5);
  const std::array<png_byte, 5> alpha = {255, 255, 255, 255, 0};
  png_set_tRNS(png, info, alpha.data(), static_cast<int>(alpha.size()), nullptr);
  png_write_info(png, info);
  for (int y = 0; y < size; ++y) {
    const int sy = y * picture.size / size;
    for (int x = 0; x < size; ++x) row[x] = picture.at(x * picture.size / size, sy);
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(fp.release()) == 0;
}

bool readArt(const std::filesystem::path& file, tools::PixelArt& art) {
  std::string error;
  if (tools::readPixelArt(file, art, error)) return true;
  std::fprintf(stderr, "make_icons: %s\n", error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool maskable = argc > 1 && std::string(argv[1]) == "--maskable";
  if (maskable) {
    --argc;
    ++argv;
  }
  if (argc < 5) {
    std::fprintf(stderr, "usage: make_icons [--maskable] SPRITE_DIR ICON_DIR OUT_DIR SIZE...\n");
    return 2;
  }
  const std::filesystem::path spriteDir = argv[1], iconDir = argv[2], outDir = argv[3];
  tools::PixelArt duck, sight, smallDuck;
  if (!readArt(spriteDir / "duck_right_0.txt", duck) || !readArt(spriteDir / "sight.txt", sight) ||
      !readArt(iconDir / "duck_16.txt", smallDuck)) {
    return 1;
  }
  if (smallDuck.width != smallPictureSize || smallDuck.height != smallPictureSize) {
    std::fprintf(stderr, "make_icons: %s is not %dx%d pixels\n", (iconDir / "duck_16.txt").c_str(),
                 smallPictureSize, smallPictureSize);
    return 1;
  }
  Picture scene = blankPicture(pictureSize);
  drawExclusiveOr(duck, duckLeft, duckTop, scene);
  drawExclusiveOr(sight, sightLeft, sightTop, scene);
  outline(scene);
  fillEnclosed(scene);
  Picture small = blankPicture(smallPictureSize);
  drawExclusiveOr(smallDuck, 0, 0, small);
  outline(small);
  const Picture padded = onBlackSquare(scene, maskablePictureSize);

  for (int i = 4; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 1 || size > 1024) {
      std::fprintf(stderr, "make_icons: '%s' is not an icon size\n", argv[i]);
      return 2;
    }
    const std::filesystem::path dir =
        outDir / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const Picture& picture = maskable ? padded : size < pictureSize ? small : scene;
    if (ec || !writeIcon(dir / "caza.png", picture, size)) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", (dir / "caza.png").c_str());
      return 1;
    }
  }
  return 0;
}
