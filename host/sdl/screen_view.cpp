// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's place and scaling in the window: 4:3, letterboxed, sharp pixels.
#include "host/sdl/screen_view.h"

#include <algorithm>
#include <cstdint>

namespace host {

ScreenView::ScreenView(SDL_Renderer* renderer, bool scaleOnCpu)
    : renderer_(renderer),
      scaleOnCpu_(scaleOnCpu),
      useTarget_(SDL_RenderTargetSupported(renderer) == SDL_TRUE) {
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
  if (picture_) SDL_DestroyTexture(picture_);
  if (enlarged_) SDL_DestroyTexture(enlarged_);
  picture_ = enlarged_ = nullptr;
  enlargement_.forget();
  pictureW_ = pictureH_ = enlargedW_ = enlargedH_ = 0;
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

void ScreenView::showScaledOnCpu(const Image& image, const ViewRect& r) {
  const bool kept = enlarged_ && enlargedW_ == r.w && enlargedH_ == r.h;
  if (!ensureTexture(enlarged_, enlargedW_, enlargedH_, r.w, r.h, SDL_TEXTUREACCESS_STREAMING,
                     SDL_ScaleModeNearest)) {
    return;
  }
  if (!kept) enlargement_.forget();
  enlargement_.fit(image.width, image.height, r.w, r.h);
  // The texture keeps its pixels: only the rows of the picture that changed are laid out.
  for (const ShownRows rows : enlargement_.changedRows(image)) {
    const SDL_Rect area{0, rows.first, r.w, rows.last - rows.first};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(enlarged_, &area, &pixels, &pitch) != 0) {
      enlargement_.forget();
      return;
    }
    enlargement_.layOut(image, rows, pixels, pitch);
    SDL_UnlockTexture(enlarged_);
  }
  enlargement_.keep(image);
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_RenderCopy(renderer_, enlarged_, nullptr, &dst);
}

void ScreenView::show(const Image& image) {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const ViewRect r = fourByThree(outW, outH);
  if (scaleOnCpu_ && r.w > 0 && r.h > 0) {
    // The processor fills only the black bars: the picture covers the rest. (Clearing the
    // whole window first, to draw over it at once, cost as much as the picture itself.)
    const SDL_Rect bars[] = {{0, 0, outW, r.y},
                             {0, r.y + r.h, outW, outH - r.y - r.h},
                             {0, r.y, r.x, r.h},
                             {r.x + r.w, r.y, outW - r.x - r.w, r.h}};
    for (const SDL_Rect& bar : bars) {
      if (bar.w > 0 && bar.h > 0) SDL_RenderFillRect(renderer_, &bar);
    }
  } else {
    SDL_RenderClear(renderer_);
  }

  if (scaleOnCpu_) {
    if (r.w > 0 && r.h > 0) showScaledOnCpu(image, r);
  } else if (r.w > 0 && r.h > 0 &&
             ensureTexture(picture_, pictureW_, pictureH_, image.width, image.height,
                           SDL_TEXTUREACCESS_STREAMING, SDL_ScaleModeNearest)) {
    SDL_UpdateTexture(picture_, nullptr, image.pixels.data(),
                      image.width * static_cast<int>(sizeof(uint32_t)));
    const SDL_Rect dst{r.x, r.y, r.w, r.h};
    bool drawn = false;
    if (useTarget_) {
      const ScaleFactors f =
          wholeFactors(image.width, image.height, r.w, r.h, maxTextureW_, maxTextureH_);
      if (ensureTexture(enlarged_, enlargedW_, enlargedH_, image.width * f.x, image.height * f.y,
                        SDL_TEXTUREACCESS_TARGET, SDL_ScaleModeLinear) &&
          SDL_SetRenderTarget(renderer_, enlarged_) == 0) {
        SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_RenderCopy(renderer_, enlarged_, nullptr, &dst);
        drawn = true;
      } else {
        // The renderer cannot draw into textures after all: plain sharp pixels from now on.
        useTarget_ = false;
        SDL_SetRenderTarget(renderer_, nullptr);
      }
    }
    if (!drawn) SDL_RenderCopy(renderer_, picture_, nullptr, &dst);
  }
  SDL_RenderPresent(renderer_);
}

}  // namespace host
