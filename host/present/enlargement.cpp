// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/enlargement.h"

#include <algorithm>
#include <cmath>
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

std::vector<SharpSample> nearestLayout(int source, int shown) {
  std::vector<SharpSample> layout;
  if (source <= 0 || shown <= 0) return layout;
  layout.reserve(static_cast<size_t>(shown));
  for (int i = 0; i < shown; ++i) {
    layout.push_back(
        {static_cast<int>((int64_t{2} * i + 1) * source / (int64_t{2} * shown)), false});
  }
  return layout;
}

std::vector<SharpSample> layoutFor(Scaling scaling, int source, int shown) {
  return scaling == Scaling::Fill ? nearestLayout(source, shown) : sharpLayout(source, shown);
}

ScaleFactors exactFactors(int pictureW, int pictureH, int outW, int outH) {
  if (pictureW <= 0 || pictureH <= 0) return {};
  const int mostX = std::max(1, outW / pictureW), mostY = std::max(1, outH / pictureH);
  // How far a shape is from 4:3, either way.
  const auto offShape = [&](int fx, int fy) {
    return std::abs(std::log(3.0 * fx * pictureW / (4.0 * fy * pictureH)));
  };
  const double withinATenth = std::log(1.1);
  ScaleFactors nearest{1, 1};
  double nearestOff = offShape(1, 1) + 1;
  for (int fy = mostY; fy >= 1; --fy) {
    // The widths either side of the 4:3 one, within the output.
    const double wanted = 4.0 * fy * pictureH / (3.0 * pictureW);
    ScaleFactors best{0, fy};
    for (const int fx :
         {static_cast<int>(std::floor(wanted)), static_cast<int>(std::ceil(wanted))}) {
      const int f = std::clamp(fx, 1, mostX);
      if (best.x == 0 || offShape(f, fy) < offShape(best.x, fy)) best.x = f;
    }
    const double off = offShape(best.x, fy);
    if (off <= withinATenth) return best;
    if (off < nearestOff - 1e-9) {
      nearest = best;
      nearestOff = off;
    }
  }
  return nearest;
}

ViewRect shownRect(Scaling scaling, int pictureW, int pictureH, int outW, int outH) {
  if (scaling != Scaling::Exact || outW < pictureW || outH < pictureH) {
    return fourByThree(outW, outH);
  }
  const ScaleFactors f = exactFactors(pictureW, pictureH, outW, outH);
  ViewRect r{0, 0, pictureW * f.x, pictureH * f.y};
  r.x = (outW - r.w) / 2;
  r.y = (outH - r.h) / 2;
  return r;
}

ScaleFactors wholeFactors(int sourceW, int sourceH, int shownW, int shownH, int maxW, int maxH) {
  return {wholeFactor(sourceW, shownW, maxW), wholeFactor(sourceH, shownH, maxH)};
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

void Enlargement::fit(int pictureW, int pictureH, int shownW, int shownH, Scaling scaling) {
  if (pictureW == pictureW_ && pictureH == pictureH_ && scaling == scaling_ &&
      static_cast<int>(columns_.size()) == shownW && static_cast<int>(rows_.size()) == shownH) {
    return;
  }
  columns_ = layoutFor(scaling, pictureW, shownW);
  rows_ = layoutFor(scaling, pictureH, shownH);
  pictureW_ = pictureW;
  pictureH_ = pictureH;
  scaling_ = scaling;
  above_.resize(columns_.size());
  below_.resize(columns_.size());
  if (look_) look_->fit(columns_, rows_, pictureW_, pictureH_);
  forget();
}

void Enlargement::setLook(ShownLook* look) {
  if (look == look_) return;
  look_ = look;
  if (look_) look_->fit(columns_, rows_, pictureW_, pictureH_);
  forget();
}

const std::vector<ShownRows>& Enlargement::changedRows(const Image& image) {
  const int shownH = static_cast<int>(rows_.size());
  changed_.clear();
  if (laidOut_.size() != image.pixels.size()) {
    if (shownH > 0) changed_.push_back({0, shownH});
    return changed_;
  }
  const auto rowDiffers = [&](int row) {
    const size_t at = static_cast<size_t>(row) * image.width;
    return !std::equal(&image.pixels[at], &image.pixels[at] + image.width, &laidOut_[at]);
  };
  // A shown row takes its colour from picture row `from`, and a blended one from the next
  // as well; both climb with the shown row, so each run of changed picture rows is one
  // band of shown rows.
  int y = 0;
  for (int from = 0; from < pictureH_; ++from) {
    if (!rowDiffers(from)) continue;
    int to = from + 1;
    while (to < pictureH_ && rowDiffers(to)) ++to;
    while (y < shownH && rows_[y].from + int{rows_[y].blended} < from) ++y;
    ShownRows band{y, y};
    while (band.last < shownH && rows_[band.last].from < to) ++band.last;
    if (!band.empty()) {
      if (!changed_.empty() && changed_.back().last >= band.first) {
        changed_.back().last = band.last;
      } else {
        changed_.push_back(band);
      }
    }
    from = to;
  }
  return changed_;
}

void Enlargement::layOut(const Image& image, ShownRows rows, void* out, int pitch) {
  const auto shownRow = [&](int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) +
                                       static_cast<size_t>(y - rows.first) * pitch);
  };
  const auto pictureRow = [&](int row) {
    return &image.pixels[static_cast<size_t>(row) * image.width];
  };
  const int w = static_cast<int>(columns_.size());
  // Each picture row is laid out once: a row repeated is copied, and a blended row is the
  // mean of the pure rows either side of it (the one below laid out first). A blended row
  // at either end of the rows laid out has its neighbour laid out aside.
  bool nextLaidOut = false;
  for (int y = rows.first; y < rows.last; ++y) {
    uint32_t* shown = shownRow(y);
    const SharpSample row = rows_[y];
    if (nextLaidOut) {
      nextLaidOut = false;
    } else if (y > rows.first && row == rows_[y - 1]) {
      std::copy_n(shownRow(y - 1), w, shown);
    } else if (!row.blended) {
      layOutRow(pictureRow(row.from), columns_, shown);
    } else {
      // A blended row always has pure rows either side.
      const uint32_t* above = above_.data();
      if (y > rows.first) {
        above = shownRow(y - 1);
      } else {
        layOutRow(pictureRow(row.from), columns_, above_.data());
      }
      uint32_t* below = below_.data();
      if (y + 1 < rows.last) {
        below = shownRow(y + 1);
        nextLaidOut = true;
      }
      layOutRow(pictureRow(row.from + 1), columns_, below);
      for (int x = 0; x < w; ++x) shown[x] = mean(above[x], below[x]);
    }
  }
  // The look goes over the rows once all are laid out: the copies and blends above read
  // the pixels as they are.
  if (look_) {
    for (int y = rows.first; y < rows.last; ++y) look_->apply(y, shownRow(y));
  }
}

}  // namespace host
