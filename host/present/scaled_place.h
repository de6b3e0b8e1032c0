// SPDX-License-Identifier: GPL-3.0-or-later
// Where the picture goes when the output scales it itself, pixel for pixel without a filter
// (the page's canvas, enlarged by the browser with nearest-neighbour sampling): the largest
// 4:3 rectangle, as the window lays it out, unless whole factors at 4:3 fill nearly as much
// of it, every pixel then the same size. The other scalings place it as the window does:
// exact's whole factors alone on black, fill's whole 4:3 rectangle.
#pragma once

#include "host/present/enlargement.h"

namespace host {

// The place for a picture of pictureW x pictureH in an output of outputW x outputH.
ViewRect scaledPlace(int pictureW, int pictureH, int outputW, int outputH);
// The place a scaling gives it: the above for sharp.
ViewRect scaledPlace(Scaling scaling, int pictureW, int pictureH, int outputW, int outputH);

}  // namespace host
