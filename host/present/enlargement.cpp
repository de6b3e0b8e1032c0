// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/enlargement.h"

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

std::vector<SharpSample> sharpLayout(int source, int shown) {
  std::vector<SharpSample> layout;
  if (source <= 0 || shown <= 0) return layout;
  layout.reserve(static_cast<size_t>(shown));
  const int whole = shown / source;
  if (whole == 0) {
    for (int i = 0; i < shown; ++i) layout.push_back({i * source / shown, false});
    return layout;
  }
  // The leftover rows go to the edges between two source rows, at most one to each:
  // before source row i come extra(i) of them in all.
  const int64_t leftover = shown - int64_t{whole} * source;
  const auto extra = [&](int i) { return source > 1 ? i * leftover / (source - 1) : 0; };
  for (int i = 0; i < source; ++i) {
    if (i > 0 && extra(i) > extra(i - 1)) layout.push_back({i - 1, true});
    for (int k = 0; k < whole; ++k) layout.push_back({i, false});
  }
  return layout;
}

ScaleFactors wholeFactors(int sourceW, int sourceH, int shownW, int shownH, int maxW, int maxH) {
  return {wholeFactor(sourceW, shownW, maxW), wholeFactor(sourceH, shownH, maxH)};
}

}  // namespace host
