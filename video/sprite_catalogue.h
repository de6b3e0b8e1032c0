// SPDX-License-Identifier: GPL-3.0-or-later
// The sprite catalogue: every bitmap the game draws, with its place in the graphics bank.
// This one table is read both by the tool that builds DEDO.BIN and by the game, so the
// art and the code can never disagree about where a picture lives.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace video {

enum class Sprite : uint8_t {
  Hunter0,
  Hunter1,
  Hunter2,
  Hunter3,
  Hunter4,
  Sight,
  Plate,
  FragmentUpLeft,
  FragmentDownLeft,
  FragmentUpRight,
  FragmentDownRight,
  RabbitRight0,
  RabbitRight1,
  RabbitLeft0,
  RabbitLeft1,
  DuckRight0,
  DuckRight1,
  DuckLeft0,
  DuckLeft1,
  FallingDuck,
  ShotFlash,
  LeftBackdrop,
  RightBackdrop,
  LargeSkyPiece,
  SmallSkyPiece,
  GroundPiece,
  TitlePicture,
};

struct SpriteInfo {
  std::string_view file;  // art source: assets/sprites/<file>.txt
  uint16_t offset;        // graphics-bank offset of the first word
  int16_t height;         // rows
  int16_t words;          // 16-bit words (8 pixels) per row

  constexpr int byteWidth() const { return 2 * words; }  // byte columns per row
  constexpr int bytes() const { return height * byteWidth(); }
  constexpr int pixelWidth() const { return 8 * words; }
};

inline constexpr std::array<SpriteInfo, 27> spriteCatalogue{{
    {"hunter_0", 0x0600, 80, 6},
    {"hunter_1", 0x09C0, 80, 6},
    {"hunter_2", 0x0D80, 80, 6},
    {"hunter_3", 0x1140, 80, 6},
    {"hunter_4", 0x1500, 80, 6},
    {"sight", 0x18C0, 16, 2},
    {"plate", 0x1900, 8, 2},
    {"fragment_up_left", 0x1920, 8, 1},
    {"fragment_down_left", 0x1930, 8, 1},
    {"fragment_up_right", 0x1940, 8, 1},
    {"fragment_down_right", 0x1950, 8, 1},
    {"rabbit_right_0", 0x1960, 16, 3},
    {"rabbit_right_1", 0x19C0, 16, 3},
    {"rabbit_left_0", 0x1A20, 16, 3},
    {"rabbit_left_1", 0x1A80, 16, 3},
    {"duck_right_0", 0x1AE0, 24, 4},
    {"duck_right_1", 0x1BA0, 24, 4},
    {"duck_left_0", 0x1C60, 24, 4},
    {"duck_left_1", 0x1D20, 24, 4},
    {"falling_duck", 0x1DE0, 32, 2},
    {"shot_flash", 0x1E60, 32, 4},
    {"left_backdrop", 0x1F60, 40, 15},
    {"right_backdrop", 0x2410, 40, 15},
    {"large_sky_piece", 0x28C0, 16, 7},
    {"small_sky_piece", 0x29A0, 8, 3},
    {"ground_piece", 0x29D0, 16, 5},
    {"title_picture", 0x2A70, 96, 16},
}};

constexpr const SpriteInfo& sprite(Sprite s) {
  return spriteCatalogue[static_cast<size_t>(s)];
}

// The scanline table fills the bottom of the bank; the bitmaps lie back to back after it.
inline constexpr uint16_t scanlineTableOffset = 0x0000;
inline constexpr uint16_t firstBitmapOffset = 0x0600;
inline constexpr uint16_t catalogueEnd = 0x3670;

constexpr bool catalogueIsContiguous() {
  uint32_t at = firstBitmapOffset;
  for (const auto& s : spriteCatalogue) {
    if (s.offset != at) return false;
    at += static_cast<uint32_t>(s.bytes());
  }
  return at == catalogueEnd;
}
static_assert(catalogueIsContiguous(), "the bitmaps must lie back to back from 0x0600 to 0x3670");

// Hunter frame f is the f-th of five frames of 960 bytes each.
constexpr Sprite hunterFrame(int frame) {
  return static_cast<Sprite>(static_cast<int>(Sprite::Hunter0) + frame);
}

}  // namespace video
