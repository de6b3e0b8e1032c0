// SPDX-License-Identifier: GPL-3.0-or-later
// The picture as the page's canvas holds it, at the game's native size: of each new picture
// only the band of rows that differ from what the canvas shows is sent, as RGBA, and
// nothing when none differ. A picture of another size is sent whole.
#pragma once

#include <cstdint>
#include <vector>

#include "host/machine/render.h"

namespace host {

struct RowBand {
  int first = 0;
  int rows = 0;
  bool operator==(const RowBand&) const = default;
};

class CanvasPicture {
 public:
  // The band of `image` the canvas lacks, its rows as RGBA in `rgba`; none (rows 0) when the
  // canvas shows it already. The canvas is taken to show `image` from then on.
  RowBand update(const Image& image, std::vector<uint8_t>& rgba);
  // The canvas lost what it showed: the next picture is sent whole.
  void forget() { shown_.clear(); }

 private:
  int width_ = 0;
  std::vector<uint32_t> shown_;  // empty: nothing shown
};

}  // namespace host
