// SPDX-License-Identifier: GPL-3.0-or-later
// The picture a backend shows: the game's screen as RGB, blinking text in the phase of the
// moment, and the overlay's notices over it. What is uploaded is this; the game's frame
// buffer and text cells are never touched.
#pragma once

#include <cstdint>

#include "host/machine/display.h"
#include "host/machine/render.h"
#include "host/present/overlay.h"

namespace host {

void composePicture(const Display& display, uint64_t unit, Overlay& overlay, Image& out);

}  // namespace host
