// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/sdl/renderer_choice.h"

#include <string>

#include "host/sdl/gl_probe.h"

namespace host {
namespace {

// Whether the renderer draws with a graphics card. OpenGL on a software rasterizer (a
// machine without one, or a virtual display) counts as no: it spends far more of the
// processor on filtered scaling than a plain copy does.
bool drawsOnGraphicsCard(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE))
    return false;
  const std::string name = info.name ? info.name : "";
  if (name.rfind("opengl", 0) != 0) return true;
  using GetString = const unsigned char* (*)(unsigned);
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString ? getString(glRendererName) : nullptr;
  return !namesSoftwareRasterizer(text ? reinterpret_cast<const char*>(text) : "");
}

}  // namespace

bool namesSoftwareRasterizer(std::string_view glRenderer) {
  for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (glRenderer.find(soft) != std::string_view::npos) return true;
  }
  return false;
}

ChosenRenderer chooseRenderer(SDL_Window* window, GlProbe& probe) {
  SDL_Renderer* renderer = nullptr;
  // Where the probe found OpenGL on a software rasterizer, the OpenGL renderer would be
  // made only to be thrown away.
  if (probe.drawsOnGraphicsCard() != false) {
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (renderer && !drawsOnGraphicsCard(renderer)) {
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
    }
  }
  if (renderer) return {renderer, false};
  // The window's pixels go straight to the display, not through OpenGL once more.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return {SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE), true};
}

}  // namespace host
