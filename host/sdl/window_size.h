// SPDX-License-Identifier: GPL-3.0-or-later
// The window's size at opening: 320x240 times a whole factor, within the display's usable
// area (the screen less its panels and docks) together with the window manager's frame.
#pragma once

struct SDL_Window;

namespace host {

struct WindowSize {
  int w = 0, h = 0;
  bool operator==(const WindowSize&) const = default;
};

struct WindowRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const WindowRect&) const = default;
};

// What a window manager draws around the window: its title bar, its borders.
struct WindowFrame {
  int top = 0, left = 0, bottom = 0, right = 0;
};

// `scale` 0 picks the largest factor that fits, at least 2; a chosen or picked size larger
// than the usable area is cut down to the largest 4:3 size that fits it. A usable area of
// 0 x 0 (unknown) leaves the factor's size as it is.
WindowSize openingWindowSize(int scale, int usableW, int usableH);

// The window's place once its frame is known: `window` as it opened if its frame lies
// within the usable area, else the opening size for the area less the frame, the frame
// centred in the area.
WindowRect fitWithFrame(int scale, WindowRect window, WindowFrame frame, WindowRect usable);

// Where the window is now and its size, its frame left out.
WindowRect windowRectNow(SDL_Window* window);

// The window's frame, known only after the window is first shown (the window manager tells
// it then): waited for briefly where a window manager may run; none where none does.
WindowFrame shownWindowFrame(SDL_Window* window);

// The frame is known only after the window is first shown (the window manager tells it
// then): waits briefly for it, where a window manager may run, and moves and shrinks the
// window once if it does not fit.
void fitShownWindowWithFrame(SDL_Window* window, int scale, WindowRect usable);

}  // namespace host
