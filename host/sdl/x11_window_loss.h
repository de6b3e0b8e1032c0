// SPDX-License-Identifier: GPL-3.0-or-later
// The X server may take the window away from the game: a window manager or a tool such as
// xdotool destroys it, or kills the game's connection. Xlib's own handlers end the program
// with status 1 then; for the player it is the same as closing the window, status 0.
#pragma once

#include <functional>

namespace host {

// Called before SDL starts its video, so that SDL keeps these handlers as the ones it
// falls back on, and puts them back when it stops (its last words to the server, about a
// window that is gone, reach them too). Does nothing without an X display.
void treatWindowLossAsClose();

// Whether the X server has destroyed the window since: the game should end.
bool windowLost();

// Run as the program ends for a lost connection, which leaves no way back to the game's
// own end: what must not be lost (the records being kept) is done here.
void setLastWordsOnConnectionLoss(std::function<void()> lastWords);

}  // namespace host
