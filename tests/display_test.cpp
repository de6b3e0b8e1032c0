// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The text output rules of the display: cursor, wrapping, zones, tabs, numbers, colours.
#include "host/machine/display.h"

#include <gtest/gtest.h>

#include <string>

#include "host/machine/font8x8.h"

using host::Display;
using host::VideoMode;

namespace {

std::string rowText(const Display& d, int row) {
  std::string s;
  for (int c = 1; c <= d.columns(); ++c) s += static_cast<char>(d.cell(row, c).ch);
  return s;
}

TEST(DisplayText, NumbersCarryALeadingBlankOrSignAndPrintedOnesATrailingBlank) {
  EXPECT_EQ(host::numberText(0), " 0");
  EXPECT_EQ(host::numberText(1250), " 1250");
  EXPECT_EQ(host::numberText(-5), "-5");
  Display d;
  d.setMode(VideoMode::Text80);
  d.printNumber(7);
  d.print("X");
  EXPECT_EQ(rowText(d, 1).substr(0, 4), " 7 X");
}

TEST(DisplayText, TextThatDoesNotFitStartsOnTheNextRowAndTheLastColumnMovesOn) {
  Display d;
  d.setMode(VideoMode::Text40);
  d.locate(3, 35);
  d.print("ABCDEFGH");  // 8 characters, 6 columns left: the whole text moves down
  EXPECT_EQ(rowText(d, 3), std::string(40, ' '));
  EXPECT_EQ(rowText(d, 4).substr(0, 8), "ABCDEFGH");
  d.locate(6, 35);
  d.print("ABCDEF");  // fills columns 35..40 exactly
  EXPECT_EQ(rowText(d, 6).substr(34), "ABCDEF");
  EXPECT_EQ(d.cursorRow(), 7);
  EXPECT_EQ(d.cursorColumn(), 1);
  d.locate(16, 1);
  d.print(std::string(40, ' '));  // a full row leaves the cursor at the next row's start
  EXPECT_EQ(d.cursorRow(), 17);
  EXPECT_EQ(d.cursorColumn(), 1);
}

TEST(DisplayText, PrintZonesMoveTheCursorAndTabsMoveRightWritingBlanks) {
  Display d;
  d.setMode(VideoMode::Text80);
  d.setColor(14, 0);
  d.print(" - DISPAROS EFECTUADOS");  // 22 characters
  d.nextZone();
  EXPECT_EQ(d.cursorColumn(), 29);
  EXPECT_EQ(d.cell(1, 25).attr, 0x07) << "a zone move writes nothing";
  d.tab(33);
  EXPECT_EQ(d.cell(1, 30).attr, 0x0E) << "a tab writes blanks in the current colour";
  d.locate(2, 58);
  d.nextZone();  // past the last zone: the next row
  EXPECT_EQ(d.cursorRow(), 3);
  EXPECT_EQ(d.cursorColumn(), 1);
  d.locate(4, 5);
  d.tab(16);
  EXPECT_EQ(d.cursorColumn(), 16);
  d.tab(10);  // already past column 10: on the next row
  EXPECT_EQ(d.cursorRow(), 5);
  EXPECT_EQ(d.cursorColumn(), 10);
}

TEST(DisplayText, ColoursMakeTheAttributeAndAModeChangeResetsThem) {
  Display d;
  d.setMode(VideoMode::Text40);
  struct Case {
    int fg, bg;
    uint8_t attr;
  };
  for (const Case& c :
       {Case{15, 1, 0x1F}, Case{28, 0, 0x8C}, Case{13, 0, 0x0D}, Case{1, 15, 0x71}}) {
    d.setColor(c.fg, c.bg);
    d.locate(1, 1);
    d.print("?");
    EXPECT_EQ(d.cell(1, 1).attr, c.attr) << c.fg << " on " << c.bg;
  }
  d.setMode(VideoMode::Text80);
  EXPECT_EQ(d.foreground(), 7);
  EXPECT_EQ(d.background(), 0);
  EXPECT_EQ(rowText(d, 1), std::string(80, ' '));
}

TEST(DisplayText, GraphicsModeTextDrawsTheGlyphInItsColourOverColourZero) {
  Display d;
  d.setMode(VideoMode::Graphics320);
  // A cell full of colour 2 first, so the paper's overwrite shows.
  for (int y = 184; y < 192; ++y) {
    for (int x = 8; x < 16; ++x) {
      auto& b = d.frameBuffer()[(y % 2) * 0x2000 + (y / 2) * 80 + x / 4];
      b = static_cast<uint8_t>(b | 2 << (6 - 2 * (x % 4)));
    }
  }
  d.setColor(3, 0);
  d.locate(24, 2);
  d.print("0");
  EXPECT_EQ(d.cell(24, 2).ch, '0');
  EXPECT_EQ(d.cell(24, 2).attr, 3);
  int ink = 0;
  for (int y = 184; y < 192; ++y) {
    for (int x = 8; x < 16; ++x) {
      const int p = d.pixel(x, y);
      EXPECT_TRUE(p == 0 || p == 3) << x << "," << y;
      ink += p == 3;
    }
  }
  EXPECT_GT(ink, 8);
}

// Every character the game can print has a shape of its own: printable ASCII, and the
// Spanish letters of its texts ("Ç", "Ñ", "¡").
TEST(Font, DrawsEveryCharacterTheGameShows) {
  for (int c = 32; c <= 126; ++c) EXPECT_TRUE(host::fontHasGlyph(static_cast<uint8_t>(c))) << c;
  for (uint8_t c : {0x80, 0xA5, 0xAD}) EXPECT_TRUE(host::fontHasGlyph(c)) << int{c};
  EXPECT_FALSE(host::fontHasGlyph(0x01)) << "the rest show as the hollow box";
}

}  // namespace
