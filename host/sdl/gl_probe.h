// SPDX-License-Identifier: GPL-3.0-or-later
// Whether OpenGL draws with a graphics card on this display, asked before the window's
// renderer is made. The window draws through SDL's OpenGL renderer only where it does: on a
// software rasterizer (Mesa's llvmpipe on a machine without one, or on a virtual display)
// SDL's software renderer serves it better. The game used to make the OpenGL renderer, read
// its name and throw it away; but whatever asks OpenGL anything loads its rasterizer, and
// LLVM, which llvmpipe is built on, never unloads: the program stayed at 86 MB resident
// where it needs 19, and the start waited some 50 ms for it and for the window made anew
// for OpenGL. Nor can the X server's own extensions tell beforehand: Mesa draws a display without
// DRI on a graphics card too (through Direct3D under WSL).
//
// So the same question goes to a short-lived process of its own, forked as the backend
// starts, before SDL connects: on a connection of its own to the same display, it makes an
// OpenGL context with the library SDL would load and reads its renderer's name, as the game
// did of its own renderer. Its memory goes with it, and it runs beside SDL's start. It is
// asked only where SDL would draw through GLX with nothing chosen otherwise; elsewhere
// (Windows, Wayland, a renderer named in SDL's hints), or without an answer, the renderer is
// made and judged as before.
#pragma once

#include <sys/types.h>

#include <optional>

namespace host {

class GlProbe {
 public:
  GlProbe();  // starts the question, where it is asked
  ~GlProbe();
  GlProbe(const GlProbe&) = delete;
  GlProbe& operator=(const GlProbe&) = delete;

  // Waits for the answer once SDL runs: whether OpenGL on SDL's display draws with a
  // graphics card; nothing where it was not asked, or no answer came.
  std::optional<bool> drawsOnGraphicsCard();

 private:
  void end();

  pid_t child_ = -1;
  int answer_ = -1;  // the pipe's end the answer comes on
};

}  // namespace host
