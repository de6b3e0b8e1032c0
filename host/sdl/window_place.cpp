// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/sdl/window_place.h"

#include <algorithm>

namespace host {
namespace {

// Decides where the window reopens, corrects that place once the frame is known, and records later
// moves and sizes in the settings. keptWindowPlace picks a display from the saved rectangle and
// pulls it in with an empty frame; placeShownWindow repeats the pull with the real frame, so the
// window must already be shown. Both share pullWithFrame, which works on the client area.
// noteWindowPlace then compares each new place with the caller's `since`.
constexpr int smallestSide = 120;

int overlapArea(const SDL_Rect& a, const SDL_Rect& b) {
  SDL_Rect overlap{};
  return SDL_IntersectRect(&a, &b, &overlap) ? overlap.w * overlap.h : 0;
}

// `position` moved so that `length` from it lies within `from` and `from + room`; where
// there is not room enough, at `from`.
int pulled(int position, int length, int from, int room) {
  // With position 1800, length 640, from 0 and room 1920, the limit is 1280 and so is the result.
  // With length 2000 the limit is -80, and the outer max brings it back to 0.
  return std::max(from, std::min(position, from + room - length));
}

}  // namespace

std::optional<KeptPlace> keptWindowPlace(const Settings& s) {
  if (s.scale != 0 || s.fullscreen || s.windowWidth < smallestSide ||
      s.windowHeight < smallestSide) {
    return std::nullopt;
  }
  const SDL_Rect place{s.windowX, s.windowY, s.windowWidth, s.windowHeight};
  // The display it is most on.
  std::optional<SDL_Rect> area;
  // Starting from 0 with a strict comparison leaves out displays the place does not touch, and on
  // a tie the lower index wins.
  int most = 0;
  const int displays = SDL_GetNumVideoDisplays();
  for (int d = 0; d < displays; ++d) {
    SDL_Rect bounds{};
    if (SDL_GetDisplayUsableBounds(d, &bounds) != 0) continue;
    if (const int on = overlapArea(place, bounds); on > most) {
      most = on;
      area = bounds;
    }
  }
  if (!area) return std::nullopt;
  const WindowRect usable{area->x, area->y, area->w, area->h};
  return KeptPlace{pullWithFrame({place.x, place.y, place.w, place.h}, {}, usable), usable};
}

WindowRect pullWithFrame(WindowRect window, WindowFrame frame, WindowRect usable) {
  const int frameW = frame.left + frame.right, frameH = frame.top + frame.bottom;
  window.w = std::max(1, std::min(window.w, usable.w - frameW));
  window.h = std::max(1, std::min(window.h, usable.h - frameH));
  // The size has to be cut before this, as the pull uses it. The frame's outer corner is what gets
  // pulled: x 1900, width 640 and borders of 4 in a 1920 wide area give 1896, pulled to 1272, so x
  // becomes 1276.
  window.x = pulled(window.x - frame.left, window.w + frameW, usable.x, usable.w) + frame.left;
  window.y = pulled(window.y - frame.top, window.h + frameH, usable.y, usable.h) + frame.top;
  return window;
}

void placeShownWindow(SDL_Window* window, WindowRect wanted, WindowRect usable) {
  const WindowRect place = pullWithFrame(wanted, shownWindowFrame(window), usable);
  // Read after the wait for the frame, during which the window manager may still move the window.
  const WindowRect now = windowRectNow(window);
  if (now == place) return;
  if (now.w != place.w || now.h != place.h) SDL_SetWindowSize(window, place.w, place.h);
  SDL_SetWindowPosition(window, place.x, place.y);
}

std::optional<WindowRect> windowPlaceNow(SDL_Window* window) {
  if (SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED)) {
    return std::nullopt;
  }
  return windowRectNow(window);
}

void noteWindowPlace(SDL_Window* window, bool scaled, WindowRect& since, Settings& s,
                     SettingSet& changed) {
  const std::optional<WindowRect> now = windowPlaceNow(window);
  // `since` stays as it was here, so a window that comes back from full screen to its old place
  // does not count as moved.
  if (!now) return;
  const bool moved = now->x != since.x || now->y != since.y;
  const bool resized = now->w != since.w || now->h != since.h;
  since = *now;
  const auto note = [&](Setting setting, int& kept, int value) {
    kept = value;
    changed.set(static_cast<size_t>(setting));
  };
  // A place is kept whole, its size with it, but for the size a scale gave the window.
  if (moved || resized) {
    note(Setting::windowX, s.windowX, now->x);
    note(Setting::windowY, s.windowY, now->y);
  }
  if (resized || (moved && !scaled)) {
    note(Setting::windowWidth, s.windowWidth, now->w);
    note(Setting::windowHeight, s.windowHeight, now->h);
  }
}

}  // namespace host
