// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/scaled_place.h"

#include <numeric>

namespace host {
namespace {

// Whole factors are taken when they lose at most this share of the 4:3 rectangle's width:
// below it, a picture smaller by a frame is a worse loss than pixels a little uneven.
constexpr int wholeFactorsLoseAtMostEighths = 1;

}  // namespace

ViewRect scaledPlace(int pictureW, int pictureH, int outputW, int outputH) {
  const ViewRect box = fourByThree(outputW, outputH);
  if (pictureW <= 0 || pictureH <= 0 || box.w <= 0) return box;
  // The smallest whole factors at 4:3: kx * pictureW : ky * pictureH = 4 : 3.
  const int g = std::gcd(4 * pictureH, 3 * pictureW);
  const int kx = 4 * pictureH / g;
  const int ky = 3 * pictureW / g;
  const int times = box.w / (kx * pictureW);
  if (times == 0) return box;
  const int w = times * kx * pictureW;
  if ((box.w - w) * 8 > box.w * wholeFactorsLoseAtMostEighths) return box;
  const int h = times * ky * pictureH;
  return {box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
}

ViewRect scaledPlace(Scaling scaling, int pictureW, int pictureH, int outputW, int outputH) {
  if (scaling == Scaling::Sharp) return scaledPlace(pictureW, pictureH, outputW, outputH);
  return shownRect(scaling, pictureW, pictureH, outputW, outputH);
}

}  // namespace host
