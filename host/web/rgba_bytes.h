// SPDX-License-Identifier: GPL-3.0-or-later
// The game's pixels (0xRRGGBB) as a canvas takes them: four bytes each, red, green, blue
// and an opaque alpha.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

// `count` pixels from `from` written as RGBA bytes from `to` on.
inline void writeRgba(const uint32_t* from, size_t count, uint8_t* to) {
  for (size_t i = 0; i < count; ++i) {
    const uint32_t p = from[i];
    to[i * 4 + 0] = static_cast<uint8_t>(p >> 16);
    to[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
    to[i * 4 + 2] = static_cast<uint8_t>(p);
    to[i * 4 + 3] = 0xFF;
  }
}

}  // namespace host
