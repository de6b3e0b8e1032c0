// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's enlargement, whatever draws it: at 4:3 whatever the mode's pixel count (a
// CRT filled its face in every mode), as large as the output allows, letterboxed; enlarged
// by whole factors, pixel for pixel, or laid out sharp at any size, every pixel the same
// whole number of output pixels and the few left over spread out as single blended rows
// and columns between two.
#pragma once

#include <cstdint>
#include <vector>

#include "host/machine/render.h"

namespace host {

struct ViewRect {
  int x = 0, y = 0, w = 0, h = 0;
  bool operator==(const ViewRect&) const = default;
};

// The largest 4:3 rectangle centred in an output of w x h.
ViewRect fourByThree(int outputW, int outputH);

struct ScaleFactors {
  int x = 1, y = 1;
  bool operator==(const ScaleFactors&) const = default;
};

// Where each shown row (or column) of a sharp layout takes its colour from: picture row
// `from`, or an even blend of `from` and `from + 1`. With `shown` at least `source`, each
// source row gets the same whole number of shown rows, and shown / source's remainder is
// made up of single blended rows spread evenly over the edges between two source rows.
// Smaller than the source, it falls back to the nearest row.
struct SharpSample {
  int from = 0;
  bool blended = false;
  bool operator==(const SharpSample&) const = default;
};
std::vector<SharpSample> sharpLayout(int source, int shown);

// The whole factors that enlarge a source of sourceW x sourceH to at least shownW x
// shownH, kept within the renderer's largest texture (0 = no limit).
ScaleFactors wholeFactors(int sourceW, int sourceH, int shownW, int shownH, int maxW, int maxH);

// The processor's enlargement of the picture along sharp layouts, into a buffer of the
// shown size that keeps what was laid out before: only the shown rows whose picture rows
// changed since the last picture are laid out again.
struct ShownRows {
  int first = 0, last = 0;  // [first, last)
  bool empty() const { return first >= last; }
  bool operator==(const ShownRows&) const = default;
};
class SharpEnlargement {
 public:
  // Fits the layouts to a picture of pictureW x pictureH shown at shownW x shownH; a new
  // fit lays out everything at the next picture.
  void fit(int pictureW, int pictureH, int shownW, int shownH);
  // The buffer's content is gone (a new texture): everything is laid out at the next picture.
  void forget() { laidOut_.clear(); }
  // The bands of shown rows that differ between `image` and the last picture kept (all of
  // them after a new fit or forget()), top to bottom; none when nothing changed.
  const std::vector<ShownRows>& changedRows(const Image& image);
  // Lays out shown rows `rows` of `image` into `out`, where shown row rows.first begins,
  // each row `pitch` bytes after the one above.
  void layOut(const Image& image, ShownRows rows, void* out, int pitch);
  // `image` is the picture laid out now.
  void keep(const Image& image) { laidOut_ = image.pixels; }

 private:
  std::vector<SharpSample> columns_, rows_;
  int pictureW_ = 0, pictureH_ = 0;
  std::vector<uint32_t> laidOut_;        // the last picture laid out; empty: none
  std::vector<uint32_t> above_, below_;  // a blended row's neighbours outside the rows laid out
  std::vector<ShownRows> changed_;
};

}  // namespace host
