// SPDX-License-Identifier: GPL-3.0-or-later
// The display turned into an RGB picture: graphics pixels, or text cells with blink and cursor.
#include "host/machine/render.h"

#include "host/machine/font8x8.h"
#include "host/machine/memory_map.h"

namespace host {

namespace {

// The input cursor: the bottom two lines of its cell in the text colour.
void drawCursor(const Display& display, uint32_t colour, Image& out) {
  const int x0 = (display.cursorColumn() - 1) * 8;
  const int y0 = (display.cursorRow() - 1) * 8;
  for (int y = y0 + 6; y < y0 + 8; ++y) {
    for (int x = x0; x < x0 + 8; ++x) out.pixels[static_cast<size_t>(y) * out.width + x] = colour;
  }
}

}  // namespace

void renderScreen(const Display& display, bool blinkOn, Image& out) {
  out.height = 200;
  if (display.mode() == VideoMode::Graphics320) {
    out.width = 320;
    out.pixels.resize(320 * 200);
    // Four pixels a byte, the leftmost in the top bits: a byte at a time, as the whole
    // picture is drawn again for every frame shown.
    const auto& vram = display.frameBuffer();
    uint32_t* p = out.pixels.data();
    for (int y = 0; y < 200; ++y) {
      const uint8_t* bytes = &vram[frameBufferRowOffset(y)];
      for (uint32_t i = 0; i < frameBufferBytesPerRow; ++i, p += 4) {
        const uint8_t b = bytes[i];
        p[0] = graphicsPalette[b >> 6];
        p[1] = graphicsPalette[(b >> 4) & 3];
        p[2] = graphicsPalette[(b >> 2) & 3];
        p[3] = graphicsPalette[b & 3];
      }
    }
    if (display.cursorVisible() && blinkOn)
      drawCursor(display, graphicsPalette[display.foreground() & 3], out);
    return;
  }
  const int columns = display.columns();
  out.width = columns * 8;
  out.pixels.resize(static_cast<size_t>(out.width) * 200);
  for (int row = 1; row <= Display::rows; ++row) {
    for (int col = 1; col <= columns; ++col) {
      const TextCell& cell = display.cell(row, col);
      const uint32_t fg = textPalette[cell.attr & 0x0F];
      const uint32_t bg = textPalette[(cell.attr >> 4) & 0x07];
      const bool inkShown = !(cell.attr & 0x80) || blinkOn;
      const Glyph& g = glyph(cell.ch);
      for (int line = 0; line < 8; ++line) {
        uint32_t* p =
            &out.pixels[static_cast<size_t>((row - 1) * 8 + line) * out.width + (col - 1) * 8];
        for (int px = 0; px < 8; ++px) p[px] = inkShown && (g[line] & (0x80 >> px)) ? fg : bg;
      }
    }
  }
  if (display.cursorVisible() && blinkOn)
    drawCursor(display, textPalette[display.foreground() & 15], out);
}

}  // namespace host
