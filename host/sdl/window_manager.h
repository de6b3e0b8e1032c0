// SPDX-License-Identifier: GPL-3.0-or-later
// Whether a window manager runs on the window's display, to frame it.
#pragma once

#include <optional>

struct SDL_Window;

namespace host {

// Known on X, where a window manager of today's desktops names a window of its own on the
// root window (_NET_SUPPORTING_WM_CHECK), which names itself too while that window manager
// lives; nothing is known elsewhere (Windows, Wayland).
std::optional<bool> windowManagerRuns(SDL_Window* window);

}  // namespace host
