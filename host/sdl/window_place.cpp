// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/sdl/window_place.h"

#include <array>
#include <utility>

namespace host {
namespace {

// A kept width or height under this counts as no place at all, so zeros never open a window.
constexpr int smallestSide = 120;

}  // namespace

std::optional<SDL_Rect> keptWindowPlace(const Settings& s) {
  if (s.scale != 0 || s.fullscreen || s.windowWidth < smallestSide ||
      s.windowHeight < smallestSide) {
    return std::nullopt;
  }
  const SDL_Rect place{s.windowX, s.windowY, s.windowWidth, s.windowHeight};
  // SDL gives a negative count on failure; the loop then never runs and no place is returned.
  const int displays = SDL_GetNumVideoDisplays();
  for (int d = 0; d < displays; ++d) {
    SDL_Rect bounds{}, overlap{};
    if (SDL_GetDisplayUsableBounds(d, &bounds) != 0) continue;
    // Larger than the display it is on: it would open past the screen's edges.
    if (place.w > bounds.w || place.h > bounds.h) continue;
    // At least half the width and half the height must show on one display. With a display
    // starting at x 0, a window 640 wide at x -320 overlaps by 320 and is kept; at -321 it is
    // refused.
    if (SDL_IntersectRect(&place, &bounds, &overlap) && overlap.w * 2 >= place.w &&
        overlap.h * 2 >= place.h) {
      return place;
    }
  }
  return std::nullopt;
}

void noteWindowPlace(SDL_Window* window, Settings& s, SettingSet& changed) {
  // A maximized window returns early too, so the settings keep the place noted before.
  if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) return;
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window, &x, &y);
  SDL_GetWindowSize(window, &w, &h);
  const std::array<std::pair<Setting, int*>, 4> fields{{{Setting::windowX, &s.windowX},
                                                        {Setting::windowY, &s.windowY},
                                                        {Setting::windowWidth, &s.windowWidth},
                                                        {Setting::windowHeight, &s.windowHeight}}};
  // Same order as `fields`: the loop pairs the two by index.
  const std::array<int, 4> values{x, y, w, h};
  for (size_t i = 0; i < fields.size(); ++i) {
    // An equal value is not marked, so `changed` gains just the fields that moved.
    if (*fields[i].second == values[i]) continue;
    *fields[i].second = values[i];
    changed.set(static_cast<size_t>(fields[i].first));
  }
}

}  // namespace host
