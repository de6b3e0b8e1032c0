// SPDX-License-Identifier: GPL-3.0-or-later
// Text drawn over a picture in the game's own 8x8 font, on the picture's grid of 8x8 cells
// (40 columns in the graphics mode, 80 in the wide text mode, 25 rows): what the notices and
// the options are written in.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/machine/render.h"

namespace host {

// The picture's cells across and down.
inline int cellColumns(const Image& picture) {
  return picture.width / 8;
}
inline int cellRows(const Image& picture) {
  return picture.height / 8;
}

// UTF-8 text (a translated message) as code page 437, '?' for what the page has not.
std::string cp437Of(std::string_view utf8);

// Draws the characters of `cp437` from cell (row, column), both counted from 0, in `ink` on
// `paper` (0xRRGGBB); cells outside the picture are left out.
void drawCells(Image& picture, int row, int column, std::string_view cp437, uint32_t ink,
               uint32_t paper);

// `cp437` in lines of at most `width` characters, broken at blanks where it can be.
std::vector<std::string> wrapped(std::string_view cp437, int width);

}  // namespace host
