// SPDX-License-Identifier: GPL-3.0-or-later
// Where the window was when the settings were kept, to open it there again: only while that
// place still lies on a display (a monitor unplugged since would hide the window).
#pragma once

#include <SDL.h>

#include <optional>

#include "host/present/settings.h"

namespace host {

// The kept place, if the window is to open there: no scale asked for, not in full screen,
// and the place overlapping a display by a good part of the window.
std::optional<SDL_Rect> keptWindowPlace(const Settings& settings);

// The window's place now into `settings`; the ones that moved into `changed`. Nothing in
// full screen, where the window has no place of its own.
void noteWindowPlace(SDL_Window* window, Settings& settings, SettingSet& changed);

}  // namespace host
