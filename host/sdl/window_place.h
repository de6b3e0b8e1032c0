// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window was when the settings were kept, to open it there again: only while that
// place still lies on a display (a monitor unplugged since would hide the window), and pulled
// so that its title bar can be grabbed and its frame fits the display's usable area. The
// place is the window's own area (its client area, as SDL places windows), not its frame's.
#pragma once

#include <SDL.h>

#include <optional>

#include "host/present/settings.h"
#include "host/sdl/window_size.h"

namespace host {

struct KeptPlace {
  WindowRect window;  // within `usable`, still without the frame
  WindowRect usable;  // the usable area of the display the window is on
};

// The kept place, if the window is to open there: no scale asked for, not in full screen,
// and the place on a display's usable area, pulled within it.
std::optional<KeptPlace> keptWindowPlace(const Settings& settings);

// `window` with `frame` around it pulled within `usable`: cut to fit, then moved in, the
// title bar first where the area is too small for even the frame alone.
WindowRect pullWithFrame(WindowRect window, WindowFrame frame, WindowRect usable);

// The frame is known only after the window is first shown: moves the window, now shown,
// to `wanted` pulled within `usable` with its frame. A window manager that put the frame
// where the window was asked to be is so corrected too.
void placeShownWindow(SDL_Window* window, WindowRect wanted, WindowRect usable);

// The window's place now; nothing in full screen or maximised, where the window has no
// place of its own.
std::optional<WindowRect> windowPlaceNow(SDL_Window* window);

// Where the window is now into `settings` and `changed`, if the player moved or sized it
// since `since` (where it opened, or was last noted), which becomes the place now. The size
// a scale gave the window (`scaled`: --scale for the run) stays out while the player leaves
// it alone.
void noteWindowPlace(SDL_Window* window, bool scaled, WindowRect& since, Settings& settings,
                     SettingSet& changed);

}  // namespace host
