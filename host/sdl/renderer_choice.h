// SPDX-License-Identifier: GPL-3.0-or-later
// The window's renderer: SDL's first accelerated one where it draws with a graphics card,
// else SDL's software renderer, whose pictures the processor lays out itself.
#pragma once

#include <SDL.h>

#include <string_view>

namespace host {

class GlProbe;

struct ChosenRenderer {
  SDL_Renderer* renderer = nullptr;  // none when even the software one could not be made
  bool onCpu = false;                // the software renderer
};

// `probe`, started before SDL, tells where OpenGL would only draw on the processor: the
// software renderer is then made at once (see gl_probe.h).
ChosenRenderer chooseRenderer(SDL_Window* window, GlProbe& probe);

// OpenGL's GL_RENDERER: what glGetString(glRendererName) names is the renderer.
constexpr unsigned glRendererName = 0x1F01;
// Whether OpenGL's renderer name is that of a software rasterizer.
bool namesSoftwareRasterizer(std::string_view glRenderer);

}  // namespace host
