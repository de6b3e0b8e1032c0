#include "host/sdl/screen_view.h"

#include <algorithm>
#include <cstdint>

namespace host {
namespace {

int wholeFactor(int source, int shown, int maxSize) {
  int f = std::max(1, (shown + source - 1) / source);
  if (maxSize > 0 && source * f > maxSize) f = std::max(1, maxSize / source);
  return f;
}

}  // namespace

ViewRect fourByThree(int outputW, int outputH) {
  ViewRect r;
  if (outputW <= 0 || outputH <= 0) return r;
  if (int64_t(outputW) * 3 >= int64_t(outputH) * 4) {
    r.h = outputH;
    r.w = std::min(outputW, (outputH * 4 + 1) / 3);
  } else {
    r.w = outputW;
    r.h = std::min(outputH, (outputW * 3 + 2) / 4);
  }
  r.x = (outputW - r.w) / 2;
  r.y = (outputH - r.h) / 2;
  return r;
}

ScaleFactors wholeFactors(int sourceW, int sourceH, int shownW, int shownH, int maxW, int maxH) {
  return {wholeFactor(sourceW, shownW, maxW), wholeFactor(sourceH, shownH, maxH)};
}

ScreenView::ScreenView(SDL_Renderer* renderer)
    : renderer_(renderer), useTarget_(SDL_RenderTargetSupported(renderer) == SDL_TRUE) {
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

void ScreenView::show(const Image& image) {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);

  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const ViewRect r = fourByThree(outW, outH);
  if (r.w > 0 && r.h > 0 &&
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
