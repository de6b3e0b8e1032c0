// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The desktop icons as the build draws them: a see-through background, and at every size the
// mallard in its own colours with the black outline that keeps it apart from any panel.
#include <gtest/gtest.h>
#include <png.h>

#include <compare>
#include <cstdint>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

struct Rgba {
  uint8_t r, g, b, a;
  auto operator<=>(const Rgba&) const = default;
};

std::vector<Rgba> readIcon(const std::string& file, int size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) {
    ADD_FAILURE() << file << ": " << image.message;
    return {};
  }
  EXPECT_EQ(image.width, static_cast<png_uint_32>(size)) << file;
  EXPECT_EQ(image.height, static_cast<png_uint_32>(size)) << file;
  image.format = PNG_FORMAT_RGBA;
  std::vector<Rgba> pixels(PNG_IMAGE_SIZE(image) / 4);
  if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
    ADD_FAILURE() << file << ": " << image.message;
    return {};
  }
  return pixels;
}

TEST(DesktopIcons, SeeThroughBackgroundAndTheWholeDuckAtEverySize) {
  const Rgba clear{0, 0, 0, 0}, black{0, 0, 0, 255}, cyan{0x55, 0xff, 0xff, 255},
      red{0xff, 0x55, 0x55, 255}, white{0xff, 0xff, 0xff, 255};
  for (const int size : {16, 32, 48, 256}) {
    const std::string file = std::string(CAZA_BUILD_DIR) + "/packaging/icons/" +
                             std::to_string(size) + "x" + std::to_string(size) + "/apps/caza.png";
    SCOPED_TRACE(file);
    const std::vector<Rgba> pixels = readIcon(file, size);
    if (pixels.empty()) continue;
    const auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * size + x]; };
    // Every pixel is either wholly clear (any colour under alpha 0 counts as clear) or one
    // of the game's four colours; the corners are clear.
    std::set<Rgba> colours;
    for (Rgba p : pixels) colours.insert(p.a == 0 ? clear : p);
    EXPECT_EQ(colours, (std::set<Rgba>{clear, black, cyan, red, white}));
    for (const auto& [x, y] : {std::pair{0, 0}, {size - 1, 0}, {0, size - 1}, {size - 1, size - 1}})
      EXPECT_EQ(at(x, y).a, 0) << "corner " << x << "," << y;
    // No drawn colour touches the clear background: an outline runs between.
    int bare = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x + 1 < size; ++x) {
        const Rgba a = at(x, y), b = at(x + 1, y);
        if ((a.a == 0 && b.a != 0 && b != black) || (b.a == 0 && a.a != 0 && a != black)) ++bare;
      }
    }
    EXPECT_EQ(bare, 0);
  }
}

}  // namespace
