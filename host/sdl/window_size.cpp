// SPDX-License-Identifier: GPL-3.0-or-later
// The window's opening size.
#include "host/sdl/window_size.h"

#include <algorithm>

namespace host {
namespace {

constexpr int pictureW = 320, pictureH = 240;
constexpr int smallestPickedScale = 2;

}  // namespace

WindowSize openingWindowSize(int scale, int usableW, int usableH) {
  const bool known = usableW > 0 && usableH > 0;
  if (scale <= 0) {
    scale = known ? std::min(usableW / pictureW, usableH / pictureH) : smallestPickedScale;
    scale = std::max(scale, smallestPickedScale);
  }
  WindowSize size{pictureW * scale, pictureH * scale};
  if (known && (size.w > usableW || size.h > usableH)) {
    // The largest 4:3 size within the area.
    size.w = std::min(usableW, usableH * 4 / 3);
    size.h = size.w * 3 / 4;
  }
  return size;
}

}  // namespace host
