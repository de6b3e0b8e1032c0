// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/canvas_picture.h"

#include <algorithm>
#include <cstddef>

namespace host {

// Compares the image with the copy in `shown_` and converts one band of rows. `rgba` starts at the
// band's first row, not at the image's top, so the caller must place it at `band.first`.
RowBand CanvasPicture::update(const Image& image, std::vector<uint8_t>& rgba) {
  const int width = image.width;
  RowBand band{0, image.height};
  if (width_ == width && shown_.size() == image.pixels.size()) {
    auto sameRow = [&](int y) {
      const auto row = image.pixels.begin() + std::ptrdiff_t(y) * width;
      return std::equal(row, row + width, shown_.begin() + std::ptrdiff_t(y) * width);
    };
    // Changes in rows 10 and 50 give first 10, end 51, a band of 41 rows, the unchanged ones
    // between included. An identical image gives 0 rows and an empty `rgba`.
    int first = 0, end = image.height;
    while (first < end && sameRow(first)) ++first;
    while (end > first && sameRow(end - 1)) --end;
    band = {first, end - first};
    // Only the band differs from what is shown.
    const auto from = image.pixels.begin() + std::ptrdiff_t(first) * width;
    std::copy(from, from + std::ptrdiff_t(band.rows) * width,
              shown_.begin() + std::ptrdiff_t(first) * width);
  } else {
    shown_ = image.pixels;
  }
  width_ = width;
  rgba.resize(size_t(band.rows) * size_t(width) * 4);
  const uint32_t* from = image.pixels.data() + std::ptrdiff_t(band.first) * width;
  for (size_t i = 0; i < size_t(band.rows) * size_t(width); ++i) {
    const uint32_t p = from[i];
    // 0x123456 becomes the bytes 12 34 56 FF; the pixel's top byte is dropped.
    rgba[i * 4 + 0] = static_cast<uint8_t>(p >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(p);
    rgba[i * 4 + 3] = 0xFF;
  }
  return band;
}

}  // namespace host
