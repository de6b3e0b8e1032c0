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
// The other scalings (host/present/look.h) copy the picture pixel for pixel, to whole factors
// (exact) or stretched (fill). The CRT look is laid over the rows by the processor on either
// path, from tables made once per size, and only the rows that changed are sent again.
//
// The software renderer draws into the window's own pixels, which stay between pictures: there
// only the rows that changed are copied into them and sent to the display (sending the whole
// window at every picture cost the display server more than the game itself). Everything is
// drawn and sent again after a new size, a look or scaling, lost textures or redrawAll().
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "host/machine/render.h"
#include "host/present/enlargement.h"
#include "host/present/look.h"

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

  // How the picture is shown from the next show on.
  void choose(Scaling scaling, Look look);
  // Uploads the picture, draws it and presents it.
  void show(const Image& image);
  // The renderer lost its textures (a device reset): they are made anew at the next show.
  void dropTextures();
  // The window's pixels on the display were lost (uncovered, shown again): the next show
  // draws and sends all of them.
  void redrawAll() { wholeWindow_ = true; }

 private:
  bool ensureTexture(SDL_Texture*& texture, int& w, int& h, int wantW, int wantH, int access,
                     SDL_ScaleMode scaleMode);
  // Lays out the rows of the picture that changed into the texture laidOut_; false when it
  // cannot be had.
  bool layOutChangedRows(const Image& image, const ViewRect& r);
  void showLaidOut(const Image& image, const ViewRect& r);
  void showChangedRows(const Image& image, const ViewRect& r);
  void fillBars(const ViewRect& r, int outW, int outH);
  void showOnGraphicsCard(const Image& image, const ViewRect& r);

  SDL_Renderer* renderer_;
  bool scaleOnCpu_;
  bool useTarget_;
  SDL_Window* window_;       // where the software renderer draws
  bool wholeWindow_ = true;  // the next show draws and sends the whole window
  int outW_ = 0, outH_ = 0;  // the window's size at the last show
  Scaling scaling_ = Scaling::Sharp;
  Look look_ = Look::Plain;
  bool drawingChosen_ = false;
  std::unique_ptr<ShownLook> lookDrawing_;  // the look's drawing; null for none
  Enlargement enlargement_;  // the processor's picture at the shown size, the look over it
  int maxTextureW_ = 0, maxTextureH_ = 0;
  SDL_Texture* picture_ = nullptr;  // the native picture, streamed
  int pictureW_ = 0, pictureH_ = 0;
  SDL_Texture* enlarged_ = nullptr;  // the whole-factor enlargement, a render target
  int enlargedW_ = 0, enlargedH_ = 0;
  SDL_Texture* laidOut_ = nullptr;  // the processor's enlargement, streamed
  int laidOutW_ = 0, laidOutH_ = 0;
  std::vector<SDL_Rect> changed_;  // the bands of laidOut_ laid out at this show
};

}  // namespace host
