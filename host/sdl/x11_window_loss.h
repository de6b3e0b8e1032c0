// SPDX-License-Identifier: GPL-3.0-or-later
// The X server may take the window away from the game: a window manager or a tool such as
// xdotool destroys it, or kills the game's connection. Xlib's own handlers end the program
// with status 1 then; for the player it is the same as closing the window, status 0.
#pragma once

#include <functional>

struct SDL_Window;

namespace host {

// Called before SDL starts its video, so that SDL keeps these handlers as the ones it
// falls back on, and puts them back when it stops (its last words to the server, about a
// window that is gone, reach them too). Does nothing without an X display.
void treatWindowLossAsClose();

// Once the window is open: a lost connection to the server, too, lets the program end
// through its own ending (where Xlib allows it, 1.7 and later) instead of at once.
void liveOnAfterConnectionLoss(SDL_Window* window);

// Whether the X server has destroyed the window since: the game should end.
bool windowLost();
// Whether the connection to the server is gone: SDL must not be stopped then, as its last
// words on a second connection of its own would end the program with Xlib's status 1.
bool connectionLost();

// Run as the program ends at once for a lost connection (an Xlib too old to live on),
// which leaves no way back to the game's own end: what must not be lost (the records being
// kept) is done here.
void setLastWordsOnConnectionLoss(std::function<void()> lastWords);

}  // namespace host
