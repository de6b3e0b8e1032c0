// SPDX-License-Identifier: GPL-3.0-or-later
// The display adapter: the 320x200 four-colour graphics mode with its interleaved 16 KB
// frame buffer, and the 40- and 80-column colour text modes, with the text output rules
// of the machine's BASIC-style print: a cursor, wrapping, print zones, tabs and numbers.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace host {

enum class VideoMode : uint8_t { Graphics320, Text40, Text80 };

struct TextCell {
  uint8_t ch = ' ';
  // Text modes: the attribute byte (blink bit 7, background bits 6-4, foreground 3-0).
  // Graphics mode: the palette index (0-3) the character was printed in.
  uint8_t attr = 0x07;
};

class Display {
 public:
  static constexpr int rows = 25;
  static constexpr int maxColumns = 80;
  static constexpr uint32_t frameBufferSize = 0x4000;

  Display() { setMode(VideoMode::Text80); }

  VideoMode mode() const { return mode_; }
  int columns() const { return mode_ == VideoMode::Text80 ? 80 : 40; }

  // A mode change clears the screen and resets the colours to light grey on black.
  void setMode(VideoMode mode);
  // Selects a mode; no change (and no clear) if it is already in force.
  void selectMode(VideoMode mode);
  // Clears the screen: text modes to blanks in the current colours, graphics to colour 0.
  void clear();

  // Colours: foreground 0-15, or 16 + c for c blinking; background 0-7 (8-15 shows as
  // that value minus 8). In the graphics mode only the foreground counts, as a palette index.
  void setColor(int foreground, int background);
  void setForeground(int foreground) { setColor(foreground, background_); }
  void setBackground(int background) { setColor(foreground_, background); }
  int foreground() const { return foreground_; }
  int background() const { return background_; }

  // Cursor, rows and columns counted from 1.
  void locate(int row, int column);
  int cursorRow() const { return cursorRow_; }
  int cursorColumn() const { return cursorColumn_; }
  // A blinking underline that shows where typed text goes (line input only). It is drawn
  // over the picture, never into the frame buffer or the text cells.
  void setCursorVisible(bool visible) {
    cursorVisible_ = visible;
    changed_ = true;
  }
  bool cursorVisible() const { return cursorVisible_; }

  // Prints code page 437 text at the cursor. Text that does not fit in the rest of the row
  // starts at the beginning of the next row; writing the last column moves the cursor on.
  void print(std::string_view text);
  // A number on its own: a blank or minus sign, its digits and one trailing blank.
  void printNumber(int value);
  void newline();
  // Moves the cursor to the next print zone (columns 1, 15, 29, 43, 57), or the next row.
  void nextZone();
  // Moves right to column n, writing blanks.
  void tab(int column);

  // The graphics-mode frame buffer (valid in any mode; shown only in the graphics mode).
  std::array<uint8_t, frameBufferSize>& frameBuffer() { return vram_; }
  const std::array<uint8_t, frameBufferSize>& frameBuffer() const { return vram_; }
  uint8_t pixel(int x, int y) const;

  const TextCell& cell(int row, int column) const {
    return cells_[(row - 1) * maxColumns + (column - 1)];
  }
  bool anyBlinking() const;

  // Blocks drawn that did not lie wholly inside the screen (clipped, never written out of
  // bounds). The game never draws one: a test bench watches this stay 0.
  uint32_t blitsOutsideScreen = 0;

  // Set by every change of what is shown; the backend clears it when it presents.
  bool changed() const { return changed_; }
  void markChanged() { changed_ = true; }
  void clearChanged() { changed_ = false; }

 private:
  void putChar(uint8_t ch);
  void advanceRow();
  void scrollUp();
  void drawGlyphIntoFrameBuffer(int row, int column, uint8_t ch, uint8_t colour);
  uint8_t textAttribute() const;

  VideoMode mode_ = VideoMode::Text80;
  std::array<uint8_t, frameBufferSize> vram_{};
  std::array<TextCell, rows * maxColumns> cells_{};
  int cursorRow_ = 1;
  int cursorColumn_ = 1;
  int foreground_ = 7;
  int background_ = 0;
  bool changed_ = true;
  bool cursorVisible_ = false;
};

// The text of a number as the game turns it into a string: a blank or a minus sign, then
// the digits, no trailing blank (0 is " 0", -5 is "-5").
std::string numberText(int value);

}  // namespace host
