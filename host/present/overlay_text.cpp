// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/overlay_text.h"

#include "host/machine/cp437.h"
#include "host/machine/font8x8.h"

namespace host {

// Each code point becomes exactly one byte, so the length of the result is its width in cells, as
// drawCells and wrapped count it.
std::string cp437Of(std::string_view utf8) {
  std::string out;
  for (char32_t c : decodeUtf8(utf8)) out += static_cast<char>(unicodeToCp437(c).value_or('?'));
  return out;
}

void drawCells(Image& picture, int row, int column, std::string_view cp437, uint32_t ink,
               uint32_t paper) {
  if (row < 0 || row >= cellRows(picture)) return;
  for (size_t i = 0; i < cp437.size(); ++i) {
    const int col = column + static_cast<int>(i);
    if (col < 0 || col >= cellColumns(picture)) continue;
    const Glyph& g = glyph(static_cast<uint8_t>(cp437[i]));
    for (int line = 0; line < 8; ++line) {
      uint32_t* p = &picture.pixels[static_cast<size_t>(row * 8 + line) * picture.width + col * 8];
      for (int x = 0; x < 8; ++x) p[x] = g[line] & (0x80 >> x) ? ink : paper;
    }
  }
}

std::vector<std::string> wrapped(std::string_view cp437, int width) {
  std::vector<std::string> lines;
  if (width <= 0) return lines;
  while (cp437.size() > static_cast<size_t>(width)) {
    // The search includes the character at `width` itself, so "hello world" at width 5 breaks at
    // the blank after "hello". A blank at 0 is refused because it would give an empty line.
    size_t cut = cp437.rfind(' ', width);
    const bool atBlank = cut != std::string_view::npos && cut > 0;
    if (!atBlank) cut = width;
    lines.emplace_back(cp437.substr(0, cut));
    cp437.remove_prefix(atBlank ? cut + 1 : cut);
  }
  if (!cp437.empty() || lines.empty()) lines.emplace_back(cp437);
  return lines;
}

}  // namespace host
