// SPDX-License-Identifier: GPL-3.0-or-later
// make_icons ART_DIR OUT_DIR SIZE...: the desktop icons, drawn from the game's own pixel art.
// A mallard crosses the black sky with the gunsight on it; the sight is laid on by
// exclusive-or, as the game draws it, so its ring shows black across the white bird.
// The picture is 32x32 art pixels; each icon is that picture scaled nearest-neighbour,
// except the 16-pixel one, which is the gunsight alone at its own size, since halving the
// duck would drop every other pixel of it. Written as OUT_DIR/NxN/apps/caza.png.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/render.h"
#include "tools/pixel_art.h"

namespace {

constexpr int pictureSize = 32;

// Where the art goes on the picture: the duck's body sits in the middle, the sight on it.
constexpr int duckLeft = 0, duckTop = 9;
constexpr int sightLeft = 16, sightTop = 0;

struct Picture {
  int size = 0;
  std::vector<uint8_t> pixels;  // palette indices 0-3, rows top to bottom
};

void drawExclusiveOr(const tools::PixelArt& art, int left, int top, Picture& picture) {
  for (int y = 0; y < art.height; ++y) {
    for (int x = 0; x < art.width; ++x) {
      const int px = left + x, py = top + y;
      if (px < 0 || py < 0 || px >= picture.size || py >= picture.size) continue;
      picture.pixels[static_cast<size_t>(py) * picture.size + px] ^=
          art.pixels[static_cast<size_t>(y) * art.width + x];
    }
  }
}

Picture blankPicture(int size) {
  return {size, std::vector<uint8_t>(static_cast<size_t>(size) * size, 0)};
}

// Writes a four-colour palette PNG of the picture scaled to size x size.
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
  png_color palette[4];
  for (int i = 0; i < 4; ++i) {
    const uint32_t c = host::graphicsPalette[i];
    palette[i] = {static_cast<png_byte>(c >> 16), static_cast<png_byte>(c >> 8),
                  static_cast<png_byte>(c)};
  }
  png_set_PLTE(png, info, palette, 4);
  png_write_info(png, info);
  for (int y = 0; y < size; ++y) {
    const int sy = y * picture.size / size;
    for (int x = 0; x < size; ++x) {
      row[x] = picture.pixels[static_cast<size_t>(sy) * picture.size + x * picture.size / size];
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(fp.release()) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: make_icons ART_DIR OUT_DIR SIZE...\n");
    return 2;
  }
  const std::filesystem::path artDir = argv[1], outDir = argv[2];
  tools::PixelArt duck, sight;
  std::string error;
  if (!tools::readPixelArt(artDir / "duck_right_0.txt", duck, error) ||
      !tools::readPixelArt(artDir / "sight.txt", sight, error)) {
    std::fprintf(stderr, "make_icons: %s\n", error.c_str());
    return 1;
  }
  Picture scene = blankPicture(pictureSize);
  drawExclusiveOr(duck, duckLeft, duckTop, scene);
  drawExclusiveOr(sight, sightLeft, sightTop, scene);
  Picture sightAlone = blankPicture(sight.width);
  drawExclusiveOr(sight, 0, 0, sightAlone);

  for (int i = 3; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 1 || size > 1024) {
      std::fprintf(stderr, "make_icons: '%s' is not an icon size\n", argv[i]);
      return 2;
    }
    const std::filesystem::path dir =
        outDir / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const Picture& picture = size < pictureSize ? sightAlone : scene;
    if (ec || !writeIcon(dir / "caza.png", picture, size)) {
      std::fprintf(stderr, "make_icons: cannot write %s\n", (dir / "caza.png").c_str());
      return 1;
    }
  }
  return 0;
}
