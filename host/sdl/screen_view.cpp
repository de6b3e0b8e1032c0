// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's place and scaling in the window: 4:3, letterboxed, sharp pixels.
#include "host/sdl/screen_view.h"

#include <algorithm>
#include <cstdint>

#include "host/present/look_drawing.h"

namespace host {

ScreenView::ScreenView(SDL_Renderer* renderer, bool scaleOnCpu)
    : renderer_(renderer),
      scaleOnCpu_(scaleOnCpu),
      useTarget_(SDL_RenderTargetSupported(renderer) == SDL_TRUE),
      window_(SDL_RenderGetWindow(renderer)) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) == 0) {
    maxTextureW_ = info.max_texture_width;
    maxTextureH_ = info.max_texture_height;
  }
}

ScreenView::~ScreenView() {
  dropTextures();
}

void ScreenView::dropTextures() {
  for (SDL_Texture* texture : {picture_, enlarged_, laidOut_}) {
    if (texture) SDL_DestroyTexture(texture);
  }
  picture_ = enlarged_ = laidOut_ = nullptr;
  enlargement_.forget();
  pictureW_ = pictureH_ = enlargedW_ = enlargedH_ = laidOutW_ = laidOutH_ = 0;
  wholeWindow_ = true;
}

void ScreenView::choose(Scaling scaling, Look look) {
  scaling_ = scaling;
  if (look != look_ || !drawingChosen_) {
    // The look in use is let go of only once the enlargement no longer draws it.
    std::unique_ptr<ShownLook> next = lookDrawing(look);
    enlargement_.setLook(next.get());
    lookDrawing_ = std::move(next);
    look_ = look;
    drawingChosen_ = true;
  }
  wholeWindow_ = true;
}

bool ScreenView::ensureTexture(SDL_Texture*& texture, int& w, int& h, int wantW, int wantH,
                               int access, SDL_ScaleMode scaleMode) {
  if (texture && w == wantW && h == wantH) return true;
  if (texture) SDL_DestroyTexture(texture);
  texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, access, wantW, wantH);
  if (!texture) {
    w = h = 0;
    return false;
  }
  SDL_SetTextureScaleMode(texture, scaleMode);
  w = wantW;
  h = wantH;
  return true;
}

bool ScreenView::layOutChangedRows(const Image& image, const ViewRect& r) {
  const bool kept = laidOut_ && laidOutW_ == r.w && laidOutH_ == r.h;
  if (!ensureTexture(laidOut_, laidOutW_, laidOutH_, r.w, r.h, SDL_TEXTUREACCESS_STREAMING,
                     SDL_ScaleModeNearest)) {
    return false;
  }
  if (!kept) enlargement_.forget();
  enlargement_.fit(image.width, image.height, r.w, r.h, scaling_);
  // The texture keeps its pixels: only the rows of the picture that changed are laid out.
  changed_.clear();
  for (const ShownRows rows : enlargement_.changedRows(image)) {
    const SDL_Rect area{0, rows.first, r.w, rows.last - rows.first};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(laidOut_, &area, &pixels, &pitch) != 0) {
      enlargement_.forget();
      return false;
    }
    enlargement_.layOut(image, rows, pixels, pitch);
    SDL_UnlockTexture(laidOut_);
    changed_.push_back(area);
  }
  enlargement_.keep(image);
  return true;
}

void ScreenView::showLaidOut(const Image& image, const ViewRect& r) {
  if (!layOutChangedRows(image, r)) return;
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_RenderCopy(renderer_, laidOut_, nullptr, &dst);
}

// The window's pixels hold the last picture: the rows that changed are copied over it and
// only they are sent to the display.
void ScreenView::showChangedRows(const Image& image, const ViewRect& r) {
  if (!layOutChangedRows(image, r)) {
    wholeWindow_ = true;
    return;
  }
  if (changed_.empty()) return;
  for (SDL_Rect& rows : changed_) {
    const SDL_Rect shown{r.x, r.y + rows.y, r.w, rows.h};
    SDL_RenderCopy(renderer_, laidOut_, &rows, &shown);
    rows = shown;
  }
  SDL_RenderFlush(renderer_);
  if (SDL_UpdateWindowSurfaceRects(window_, changed_.data(), static_cast<int>(changed_.size())) !=
      0) {
    wholeWindow_ = true;
  }
}

// The processor fills only the black bars: the picture covers the rest. (Clearing the whole
// window first, to draw over it at once, cost as much as the picture itself.)
void ScreenView::fillBars(const ViewRect& r, int outW, int outH) {
  const SDL_Rect bars[] = {{0, 0, outW, r.y},
                           {0, r.y + r.h, outW, outH - r.y - r.h},
                           {0, r.y, r.x, r.h},
                           {r.x + r.w, r.y, outW - r.x - r.w, r.h}};
  for (const SDL_Rect& bar : bars) {
    if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
  }
}

// The native picture goes up as it is; the graphics card enlarges it. Sharp: by whole
// factors into a texture, then shrunk with linear filtering the rest of the way; exact and
// fill: pixel for pixel straight into the rectangle.
void ScreenView::showOnGraphicsCard(const Image& image, const ViewRect& r) {
  if (!ensureTexture(picture_, pictureW_, pictureH_, image.width, image.height,
                     SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest)) {
    return;
  }
  SDL_UpdateTexture(picture_, nullptr, image.pixels.data(),
                    image.width * static_cast<int>(sizeof(uint32_t)));
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  if (useTarget_ && scaling_ == Scaling::Sharp) {
    const ScaleFactors f =
        wholeFactors(image.width, image.height, r.w, r.h, maxTextureW_, maxTextureH_);
    if (ensureTexture(enlarged_, enlargedW_, enlargedH_, image.width * f.x, image.height * f.y,
                      SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear) &&
        SDL_SetRenderTarget(renderer_, enlarged_) == 0) {
      SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
      SDL_SetRenderTarget(renderer_, nullptr);
      SDL_RenderCopy(renderer_, enlarged_, nullptr, &dst);
      return;
    }
    // The renderer cannot draw into textures after all: plain sharp pixels from now on.
    useTarget_ = false;
    SDL_SetRenderTarget(renderer_, nullptr);
  }
  SDL_RenderCopy(renderer_, picture_, nullptr, &dst);
}

void ScreenView::show(const Image& image) {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  if (outW != outW_ || outH != outH_) {
    outW_ = outW;
    outH_ = outH;
    wholeWindow_ = true;
  }
  const ViewRect r = shownRect(scaling_, image.width, image.height, outW, outH);
  const bool shown = r.w > 0 && r.h > 0;
  if (scaleOnCpu_ && !wholeWindow_ && shown) {
    showChangedRows(image, r);
    return;
  }
  // The processor lays the picture out itself without a graphics card, and for the look.
  const bool laidOutHere = scaleOnCpu_ || lookDrawing_ != nullptr;
  if (laidOutHere && shown) {
    fillBars(r, outW, outH);
  } else {
    SDL_RenderClear(renderer_);
  }
  if (shown) {
    if (laidOutHere) {
      showLaidOut(image, r);
    } else {
      showOnGraphicsCard(image, r);
    }
  }
  SDL_RenderPresent(renderer_);
  wholeWindow_ = false;
}

}  // namespace host
