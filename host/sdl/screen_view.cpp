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

namespace {

// The mean of two 0xRRGGBB colours, channel by channel, rounded down.
uint32_t mean(uint32_t a, uint32_t b) {
  return (a & b) + (((a ^ b) & 0xFEFEFEu) >> 1);
}

// One picture row laid out across the shown columns.
void layOutRow(const uint32_t* in, const std::vector<SharpSample>& columns, uint32_t* out) {
  for (size_t x = 0; x < columns.size(); ++x) {
    const SharpSample c = columns[x];
    out[x] = c.blended ? mean(in[c.from], in[c.from + 1]) : in[c.from];
  }
}

}  // namespace

void ScreenView::showScaledOnCpu(const Image& image, const ViewRect& r) {
  if (!ensureTexture(enlarged_, enlargedW_, enlargedH_, r.w, r.h, SDL_TEXTUREACCESS_STREAMING,
                     SDL_ScaleModeNearest)) {
    return;
  }
  if (static_cast<int>(columns_.size()) != r.w || static_cast<int>(rows_.size()) != r.h ||
      pictureW_ != image.width || pictureH_ != image.height) {
    columns_ = sharpLayout(image.width, r.w);
    rows_ = sharpLayout(image.height, r.h);
    pictureW_ = image.width;
    pictureH_ = image.height;
  }
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(enlarged_, nullptr, &pixels, &pitch) != 0) return;
  const auto shownRow = [&](int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) +
                                       static_cast<size_t>(y) * pitch);
  };
  const auto pictureRow = [&](int row) {
    return &image.pixels[static_cast<size_t>(row) * image.width];
  };
  // Each picture row is laid out once: a row repeated is copied, and a blended row is the
  // mean of the pure rows either side of it (the one below laid out first).
  bool nextLaidOut = false;
  for (int y = 0; y < r.h; ++y) {
    uint32_t* out = shownRow(y);
    const SharpSample row = rows_[y];
    if (nextLaidOut) {
      nextLaidOut = false;
    } else if (y > 0 && row == rows_[y - 1]) {
      std::copy_n(shownRow(y - 1), r.w, out);
    } else if (!row.blended) {
      layOutRow(pictureRow(row.from), columns_, out);
    } else {
      uint32_t* below = shownRow(y + 1);  // a blended row always has pure rows either side
      layOutRow(pictureRow(row.from + 1), columns_, below);
      const uint32_t* above = shownRow(y - 1);
      for (int x = 0; x < r.w; ++x) out[x] = mean(above[x], below[x]);
      nextLaidOut = true;
    }
  }
  SDL_UnlockTexture(enlarged_);
  const SDL_Rect dst{r.x, r.y, r.w, r.h};
  SDL_RenderCopy(renderer_, enlarged_, nullptr, &dst);
}

void ScreenView::show(const Image& image) {
  SDL_SetRenderTarget(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);

  int outW = 0, outH = 0;
  SDL_GetRendererOutputSize(renderer_, &outW, &outH);
  const ViewRect r = fourByThree(outW, outH);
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
