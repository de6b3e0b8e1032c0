// SPDX-License-Identifier: GPL-3.0-or-later
// Shows the machine's picture in the window: at 4:3 whatever the mode's pixel count (a
// CRT filled its face in every mode), as large as the window allows, letterboxed on black.
//
// Pixels stay sharp without the uneven widths of plain nearest-neighbour scaling at
// odd sizes (the layouts are host/present/enlargement.h's). With a graphics card, the picture is
// first enlarged by whole factors, pixel for pixel, to at least the shown size, and that is then
// shrunk the rest of the way with linear filtering, which only softens the edges between pixels.
// Without one, the processor lays the picture out itself: every pixel the same whole number of
// screen pixels, and the few left over spread out as single blended rows and columns between two.
#pragma once

#include <SDL.h>

#include <vector>

#include "host/machine/render.h"
#include "host/present/enlargement.h"

namespace host {

class ScreenView {
 public:
  // With `scaleOnCpu`, the picture is enlarged here, pixel for pixel, into a texture of the
  // shown size: for renderers that draw on the processor anyway (no graphics card), where
  // one plain copy costs far less than the two filtered passes.
  ScreenView(SDL_Renderer* renderer, bool scaleOnCpu);
  ~ScreenView();
  ScreenView(const ScreenView&) = delete;
  ScreenView& operator=(const ScreenView&) = delete;

  // Uploads the picture, draws it and presents it.
  void show(const Image& image);
  // The renderer lost its textures (a device reset): they are made anew at the next show.
  void dropTextures();

 private:
  bool ensureTexture(SDL_Texture*& texture, int& w, int& h, int wantW, int wantH, int access,
                     SDL_ScaleMode scaleMode);
  void showScaledOnCpu(const Image& image, const ViewRect& r);

  SDL_Renderer* renderer_;
  bool scaleOnCpu_;
  bool useTarget_;
  SharpEnlargement enlargement_;  // the CPU path's picture at the shown size
  int maxTextureW_ = 0, maxTextureH_ = 0;
  SDL_Texture* picture_ = nullptr;  // the native picture, streamed
  int pictureW_ = 0, pictureH_ = 0;
  SDL_Texture* enlarged_ = nullptr;  // the whole-factor enlargement, a render target
  int enlargedW_ = 0, enlargedH_ = 0;
};

}  // namespace host
