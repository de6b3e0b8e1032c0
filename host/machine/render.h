// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the display into an RGB picture at the mode's native size: 320x200 for the
// graphics mode and 40 columns, 640x200 for 80 columns. Backends scale it for show.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/machine/display.h"

namespace host {

// 0xRRGGBB colours.
inline constexpr std::array<uint32_t, 4> graphicsPalette{0x000000, 0x55FFFF, 0xFF5555, 0xFFFFFF};
inline constexpr std::array<uint32_t, 16> textPalette{
    0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
    0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, rows top to bottom
};

// Blinking characters show for half of each blink cycle, about twice a second.
inline constexpr uint64_t blinkHalfPeriodUnits = 160;
constexpr bool blinkVisible(uint64_t unit) {
  return (unit / blinkHalfPeriodUnits) % 2 == 0;
}

void renderScreen(const Display& display, bool blinkOn, Image& out);

}  // namespace host
