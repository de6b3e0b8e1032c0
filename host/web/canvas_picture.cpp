// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/canvas_picture.h"

#include <algorithm>
#include <cstddef>

#include "host/web/rgba_bytes.h"

namespace host {

// Compares the new picture with its copy of the last one, narrows the change to one band of rows,
// brings the copy up to date and converts just that band to RGBA.
RowBand CanvasPicture::update(const Image& image, std::vector<uint8_t>& rgba) {
  const int width = image.width;
  RowBand band{0, image.height};
  // The width is compared too, since 320x200 and 200x320 hold equally many pixels.
  if (width_ == width && shown_.size() == image.pixels.size()) {
    auto sameRow = [&](int y) {
      const auto row = image.pixels.begin() + std::ptrdiff_t(y) * width;
      return std::equal(row, row + width, shown_.begin() + std::ptrdiff_t(y) * width);
    };
    int first = 0, end = image.height;
    while (first < end && sameRow(first)) ++first;
    while (end > first && sameRow(end - 1)) --end;
    // If rows 3 and 7 differ, the band is {3, 5}, the equal rows between them included. With no
    // difference `first` reaches the height and rows is 0.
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
  writeRgba(image.pixels.data() + std::ptrdiff_t(band.first) * width,
            size_t(band.rows) * size_t(width), rgba.data());
  return band;
}

}  // namespace host
