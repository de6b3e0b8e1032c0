// SPDX-License-Identifier: GPL-3.0-or-later
// The two block routines that put every bitmap of the graphics bank on the screen.
// WINXOR mixes a bitmap in by exclusive-or (drawing it twice at the same place erases it);
// WINPOKE copies it over whatever lay beneath. Rows are found through the scanline table
// at the bottom of the bank, never computed here.
#pragma once

#include <cstdint>

#include "host/machine/machine.h"
#include "video/sprite_catalogue.h"

namespace video {

void WINXOR(host::Machine& machine, int16_t row, int16_t col, int16_t height, int16_t words,
            uint16_t source);
void WINPOKE(host::Machine& machine, int16_t row, int16_t col, int16_t height, int16_t words,
             uint16_t source);

// A catalogue sprite at (row, byte column), with its own size and offset.
void xorSprite(host::Machine& machine, Sprite sprite, int16_t row, int16_t col);
void pokeSprite(host::Machine& machine, Sprite sprite, int16_t row, int16_t col);

}  // namespace video
