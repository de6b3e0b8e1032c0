// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/sdl/display_check.h"

#include <SDL.h>

#include <cstdlib>
#include <string_view>

#include "host/machine/messages.h"

namespace host {
namespace {

// Drivers that open a window no one can see.
bool showsNothing(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy" || driver == "evdev";
}

// A Wayland compositor is looked for in the session's run-time folder; without one
// there is none to find, and asking would only make libwayland complain on stderr.
bool waylandCanAnswer() {
  return std::getenv("WAYLAND_DISPLAY") || std::getenv("XDG_RUNTIME_DIR");
}

}  // namespace

bool offerOnlyRealDisplays() {
  if (const char* chosen = std::getenv("SDL_VIDEODRIVER")) {
    // The player's choice stands, but for the drivers that show nothing.
    std::string drivers;
    bool dropped = false;
    for (std::string_view rest = chosen; !rest.empty();) {
      const size_t comma = rest.find(',');
      const std::string_view driver = rest.substr(0, comma);
      rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
      if (driver.empty()) continue;
      if (showsNothing(driver)) {
        dropped = true;
        continue;
      }
      if (!drivers.empty()) drivers += ',';
      drivers += driver;
    }
    if (drivers.empty()) return false;
    // Above the environment's own value, which a plain hint would not replace.
    if (dropped) SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, drivers.c_str(), SDL_HINT_OVERRIDE);
    return true;
  }
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string_view driver = SDL_GetVideoDriver(i);
    if (showsNothing(driver) || (driver == "wayland" && !waylandCanAnswer())) continue;
    if (!drivers.empty()) drivers += ',';
    drivers += driver;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
  return true;
}

std::string noDisplayMessage(const std::string& sdlError) {
  return formatMessage(tr("no display to open the window on (%s); without a display, the game runs "
                          "with --headless --script FILE"),
                       sdlError.c_str());
}

}  // namespace host
