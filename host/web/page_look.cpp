// SPDX-License-Identifier: GPL-3.0-or-later
// The look over the page's picture, laid out here as the window lays out its own: the page's
// script sends each picture's changed rows and the shown size, and draws the bands of shown
// rows that come back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "host/present/look.h"
#include "host/web/page_bridge.h"
#include "host/web/shown_canvas.h"

namespace {

host::ShownCanvas& shown() {
  static host::ShownCanvas canvas;
  return canvas;
}

// The picture as the page's canvas holds it, kept here from the rows it is sent.
host::Image& picture() {
  static host::Image image;
  return image;
}

// The choice named `name` in `table`, its first for an unknown one.
template <class Table>
auto named(const char* name, const Table& table) {
  return host::valueNamed(table, name ? name : "").value_or(table.front().value);
}

}  // namespace

extern "C" {

void caza_web_look_choose(const char* scaling, const char* look) {
  shown().choose(named(scaling, host::scalings), named(look, host::looks));
}

const int32_t* caza_web_look_lay_out(const uint8_t* rgba, int width, int height, int firstRow,
                                     int rows, int shownW, int shownH, const uint8_t** pixels) {
  host::Image& image = picture();
  if (width > 0 && height > 0 && (image.width != width || image.height != height)) {
    image = {width, height, std::vector<uint32_t>(size_t(width) * size_t(height), 0)};
  }
  if (rgba && firstRow >= 0 && rows > 0 && firstRow + rows <= image.height) {
    uint32_t* to = image.pixels.data() + size_t(firstRow) * size_t(image.width);
    for (size_t i = 0; i < size_t(rows) * size_t(image.width); ++i) {
      to[i] = uint32_t{rgba[i * 4]} << 16 | uint32_t{rgba[i * 4 + 1]} << 8 | rgba[i * 4 + 2];
    }
  }
  static std::vector<int32_t> bands;
  const std::vector<host::RowBand>& changed = shown().update(image, shownW, shownH);
  bands.assign({static_cast<int32_t>(changed.size())});
  for (const host::RowBand band : changed) bands.insert(bands.end(), {band.first, band.rows});
  *pixels = shown().rgba().data();
  return bands.data();
}

}  // extern "C"
