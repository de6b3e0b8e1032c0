// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing where the window may open. SDL falls back on its own to drivers that show
// nothing (an off-screen window, a dummy): the game would then play its tune to no one
// for ever. Unless the player names a driver, only those that reach a real display are
// offered, and without one the window fails to open with a message that says so. A
// driver of that kind named by SDL_VIDEODRIVER is no display either.
#pragma once

#include <string>

namespace host {

// Called before SDL starts its video. False when the player's SDL_VIDEODRIVER names only
// drivers that show nothing: there is no display to open the window on.
bool offerOnlyRealDisplays();

// The one-line message for a window that could not open; `sdlError` is SDL's reason.
std::string noDisplayMessage(const std::string& sdlError);

}  // namespace host
