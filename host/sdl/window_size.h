// SPDX-License-Identifier: GPL-3.0-or-later
// The window's size at opening: 320x240 times a whole factor, within the display's usable
// area (the screen less its panels and docks).
#pragma once

namespace host {

struct WindowSize {
  int w = 0, h = 0;
  bool operator==(const WindowSize&) const = default;
};

// `scale` 0 picks the largest factor that fits, at least 2; a chosen or picked size larger
// than the usable area is cut down to the largest 4:3 size that fits it. A usable area of
// 0 x 0 (unknown) leaves the factor's size as it is.
WindowSize openingWindowSize(int scale, int usableW, int usableH);

}  // namespace host
