// SPDX-License-Identifier: GPL-3.0-or-later
// The display's modes, frame buffer and text output: cursor, wrapping, zones and numbers.
#include "host/machine/display.h"

#include <algorithm>

#include "host/machine/font8x8.h"
#include "host/machine/memory_map.h"

namespace host {
namespace {

// Keeps a grid of text cells in every mode and, in the graphics mode, also draws each character
// into the frame buffer, so the two must be cleared and scrolled together. Printing goes through
// putChar, which writes at the cursor, moves it on and wraps or scrolls at the edges. The mode
// decides the width and what a cell's attribute means. Changes to the picture set a flag that
// stays up until clearChanged.
constexpr std::array<int, 5> printZones{1, 15, 29, 43, 57};

}  // namespace

// Widening to long before negating keeps the lowest int from overflowing where long is the wider
// type.
std::string numberText(int value) {
  std::string digits = std::to_string(value < 0 ? -static_cast<long>(value) : value);
  return (value < 0 ? "-" : " ") + digits;
}

// The colours are reset before the clear, which fills the text cells with them.
void Display::setMode(VideoMode mode) {
  mode_ = mode;
  foreground_ = 7;
  background_ = 0;
  clear();
}

void Display::selectMode(VideoMode mode) {
  if (mode != mode_) setMode(mode);
}

void Display::clear() {
  TextCell blank;
  blank.ch = ' ';
  blank.attr = mode_ == VideoMode::Graphics320 ? 0 : textAttribute();
  cells_.fill(blank);
  if (mode_ == VideoMode::Graphics320) vram_.fill(0);
  cursorRow_ = 1;
  cursorColumn_ = 1;
  changed_ = true;
}

void Display::setColor(int foreground, int background) {
  foreground_ = foreground;
  background_ = background;
}

// Foreground 20 on background 1 gives 0x80 | 0x10 | 4 = 0x94: blinking 4 on 1.
uint8_t Display::textAttribute() const {
  const int blink = foreground_ >= 16 ? 0x80 : 0;
  const int fg = foreground_ & 0x0F;
  const int bg = background_ & 0x07;  // 8-15 show as that value minus 8
  return static_cast<uint8_t>(blink | bg << 4 | fg);
}

void Display::locate(int row, int column) {
  cursorRow_ = std::clamp(row, 1, rows);
  cursorColumn_ = std::clamp(column, 1, columns());
}

void Display::print(std::string_view text) {
  const int room = columns() - cursorColumn_ + 1;
  // With 80 columns and the cursor at 75 there is room for 6 characters, so 7 start on the next
  // row. From column 1 a longer text just wraps in putChar.
  if (static_cast<int>(text.size()) > room && cursorColumn_ > 1) newline();
  for (char c : text) putChar(static_cast<uint8_t>(c));
}

void Display::printNumber(int value) {
  print(numberText(value) + " ");
}

void Display::newline() {
  cursorColumn_ = 1;
  advanceRow();
}

// Writes no blanks on the way. With 40 columns, zone 43 is out of reach, so from column 29 on this
// goes to the next row.
void Display::nextZone() {
  for (int zone : printZones) {
    if (zone > cursorColumn_ && zone <= columns()) {
      cursorColumn_ = zone;
      return;
    }
  }
  newline();
}

void Display::tab(int column) {
  column = std::clamp(column, 1, columns());
  if (cursorColumn_ > column) newline();
  while (cursorColumn_ < column) putChar(' ');
}

void Display::putChar(uint8_t ch) {
  // Rows are maxColumns apart in every mode; 40-column modes use the left half of each.
  TextCell& cell = cells_[(cursorRow_ - 1) * maxColumns + (cursorColumn_ - 1)];
  cell.ch = ch;
  if (mode_ == VideoMode::Graphics320) {
    cell.attr = static_cast<uint8_t>(foreground_ & 3);
    drawGlyphIntoFrameBuffer(cursorRow_, cursorColumn_, ch, cell.attr);
  } else {
    cell.attr = textAttribute();
  }
  changed_ = true;
  // Wraps at once, so writing the last column of row 25 scrolls the screen.
  if (++cursorColumn_ > columns()) newline();
}

void Display::advanceRow() {
  if (cursorRow_ < rows) {
    ++cursorRow_;
  } else {
    scrollUp();
  }
}

void Display::scrollUp() {
  std::move(cells_.begin() + maxColumns, cells_.end(), cells_.begin());
  TextCell blank;
  blank.attr = mode_ == VideoMode::Graphics320 ? 0 : textAttribute();
  std::fill(cells_.end() - maxColumns, cells_.end(), blank);
  if (mode_ == VideoMode::Graphics320) {
    // Goes line by line because the buffer is interleaved, and downwards so that each line is read
    // before it is overwritten.
    for (int y = 0; y < 200; ++y) {
      const uint32_t to = frameBufferRowOffset(y);
      if (y + 8 < 200) {
        const uint32_t from = frameBufferRowOffset(y + 8);
        std::copy_n(vram_.begin() + from, frameBufferBytesPerRow, vram_.begin() + to);
      } else {
        std::fill_n(vram_.begin() + to, frameBufferBytesPerRow, 0);
      }
    }
  }
  changed_ = true;
}

void Display::drawGlyphIntoFrameBuffer(int row, int column, uint8_t ch, uint8_t colour) {
  // The character replaces its 8x8 cell: ink in the text colour, paper in colour 0.
  const Glyph& g = glyph(ch);
  const int x0 = 8 * (column - 1);
  for (int line = 0; line < 8; ++line) {
    const uint32_t at = frameBufferRowOffset(8 * (row - 1) + line) + x0 / 4;
    uint16_t bits = 0;  // eight 2-bit pixels, the leftmost in the top bits
    for (int px = 0; px < 8; ++px) {
      // Colour 2 with row byte 0x81 gives 0x8002: the first and last pixels.
      if (g[line] & (0x80 >> px)) bits |= static_cast<uint16_t>(colour << (14 - 2 * px));
    }
    vram_[at] = static_cast<uint8_t>(bits >> 8);
    vram_[at + 1] = static_cast<uint8_t>(bits);
  }
}

uint8_t Display::pixel(int x, int y) const {
  const uint8_t b = vram_[frameBufferRowOffset(y) + x / 4];
  // Four pixels to a byte, leftmost on top: x = 5 is in byte 1, shifted by 4.
  return static_cast<uint8_t>(b >> (6 - 2 * (x & 3)) & 3);
}

bool Display::anyBlinking() const {
  if (cursorVisible_) return true;
  // Graphics cells hold a palette index, which has no blink bit.
  if (mode_ == VideoMode::Graphics320) return false;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns(); ++c) {
      if (cell(r, c).attr & 0x80) return true;
    }
  }
  return false;
}

}  // namespace host
