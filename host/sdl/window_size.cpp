// SPDX-License-Identifier: GPL-3.0-or-later
// The window's opening size.
#include "host/sdl/window_size.h"

#include <SDL.h>

#include <algorithm>

#include "host/sdl/window_manager.h"

namespace host {
namespace {

constexpr int pictureW = 320, pictureH = 240;
constexpr int smallestPickedScale = 2;

// A window manager sets the frame as it takes the window, before or just after the map.
constexpr Uint64 frameWaitMs = 100;

bool within(const WindowRect& inner, const WindowRect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

}  // namespace

WindowSize openingWindowSize(int scale, int usableW, int usableH) {
  const bool known = usableW > 0 && usableH > 0;
  if (scale <= 0) {
    scale = known ? std::min(usableW / pictureW, usableH / pictureH) : smallestPickedScale;
    scale = std::max(scale, smallestPickedScale);
  }
  WindowSize size{pictureW * scale, pictureH * scale};
  if (known && (size.w > usableW || size.h > usableH)) {
    // The largest 4:3 size within the area.
    size.w = std::min(usableW, usableH * 4 / 3);
    size.h = size.w * 3 / 4;
  }
  return size;
}

WindowRect fitWithFrame(int scale, WindowRect window, WindowFrame frame, WindowRect usable) {
  const int frameW = frame.left + frame.right, frameH = frame.top + frame.bottom;
  const WindowRect framed{window.x - frame.left, window.y - frame.top, window.w + frameW,
                          window.h + frameH};
  if (usable.w <= 0 || usable.h <= 0 || within(framed, usable)) return window;
  const WindowSize size = openingWindowSize(scale, usable.w - frameW, usable.h - frameH);
  return {usable.x + (usable.w - size.w - frameW) / 2 + frame.left,
          usable.y + (usable.h - size.h - frameH) / 2 + frame.top, size.w, size.h};
}

WindowRect windowRectNow(SDL_Window* window) {
  WindowRect now;
  SDL_GetWindowPosition(window, &now.x, &now.y);
  SDL_GetWindowSize(window, &now.w, &now.h);
  return now;
}

WindowFrame shownWindowFrame(SDL_Window* window) {
  // A bare X server frames nothing: there is no frame to wait for. Where it is not known
  // whether a window manager runs, the wait is the sign.
  WindowFrame frame;
  if (windowManagerRuns(window) == false) return frame;
  const Uint64 start = SDL_GetTicks64();
  for (;;) {
    SDL_PumpEvents();  // the frame comes as a property of the window, read as an event
    if (SDL_GetWindowBordersSize(window, &frame.top, &frame.left, &frame.bottom, &frame.right) !=
        0) {
      return {};  // a system that does not tell
    }
    if (frame.top || frame.left || frame.bottom || frame.right) return frame;
    if (SDL_GetTicks64() - start >= frameWaitMs) return {};
    SDL_Delay(5);
  }
}

void fitShownWindowWithFrame(SDL_Window* window, int scale, WindowRect usable) {
  const WindowFrame frame = shownWindowFrame(window);
  if (!frame.top && !frame.left && !frame.bottom && !frame.right) return;
  const WindowRect now = windowRectNow(window);
  const WindowRect fitted = fitWithFrame(scale, now, frame, usable);
  if (fitted == now) return;
  SDL_SetWindowSize(window, fitted.w, fitted.h);
  SDL_SetWindowPosition(window, fitted.x, fitted.y);
}

}  // namespace host
