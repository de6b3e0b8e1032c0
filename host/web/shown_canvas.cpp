// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/shown_canvas.h"

#include <cstddef>

#include "host/present/look_drawing.h"
#include "host/web/rgba_bytes.h"

namespace host {

// The scaling is only stored here; the next update() hands it to the enlargement.
void ShownCanvas::choose(Scaling scaling, Look look) {
  scaling_ = scaling;
  // The look in use is let go of only once the enlargement no longer draws it.
  std::unique_ptr<ShownLook> next = lookDrawing(look);
  enlargement_.setLook(next.get());
  lookDrawing_ = std::move(next);
}

// The returned bands are a member's, good only until the next call, which clears them first.
const std::vector<RowBand>& ShownCanvas::update(const Image& image, int shownW, int shownH) {
  bands_.clear();
  if (shownW <= 0 || shownH <= 0 || image.width <= 0 || image.height <= 0) return bands_;
  if (shownW != shownW_ || shownH != shownH_) {
    shownW_ = shownW;
    shownH_ = shownH;
    const size_t pixels = size_t(shownW) * size_t(shownH);
    laidOut_.assign(pixels, 0);
    rgba_.assign(pixels * 4, 0xFF);
    // The buffers were just blanked, so every row must be laid out again, even for an unchanged
    // picture.
    enlargement_.forget();
  }
  enlargement_.fit(image.width, image.height, shownW, shownH, scaling_);
  const int pitch = shownW * static_cast<int>(sizeof(uint32_t));
  for (const ShownRows rows : enlargement_.changedRows(image)) {
    // The last row is exclusive: rows 2 to 5 at width 10 run from pixel 20 up to 50, giving the
    // band {2, 3}.
    const size_t from = size_t(rows.first) * size_t(shownW);
    const size_t to = size_t(rows.last) * size_t(shownW);
    enlargement_.layOut(image, rows, laidOut_.data() + from, pitch);
    writeRgba(laidOut_.data() + from, to - from, rgba_.data() + from * 4);
    bands_.push_back({rows.first, rows.last - rows.first});
  }
  // Kept only after the loop, which still needs the previous picture to tell which rows changed.
  enlargement_.keep(image);
  return bands_;
}

}  // namespace host
