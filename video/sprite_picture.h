// SPDX-License-Identifier: GPL-3.0-or-later
// A sprite of the graphics bank as a picture of its own, in the graphics palette: for the
// window's icon, drawn from the game's own art.
#pragma once

#include "host/machine/graphics_bank.h"
#include "host/machine/render.h"
#include "video/sprite_catalogue.h"

namespace video {

// Each pixel of the sprite, in the colours the graphics mode shows it in; colour 0 is black.
host::Image spritePicture(const host::GraphicsBank& bank, Sprite sprite);

}  // namespace video
