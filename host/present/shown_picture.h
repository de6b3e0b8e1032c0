// SPDX-License-Identifier: GPL-3.0-or-later
// The picture as a window shows it, for a screenshot of what the player sees: 4:3, enlarged
// along the scaling chosen, the look over it, at a size of its own that every mode fills
// with whole factors (1600x1200: 320x200 five times across and six down).
#pragma once

#include "host/machine/render.h"
#include "host/present/look.h"

namespace host {

inline constexpr int shownPictureW = 1600, shownPictureH = 1200;

Image shownPicture(const Image& picture, Scaling scaling, Look look);

}  // namespace host
