// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's enlargement, whatever draws it: at 4:3 whatever the mode's pixel count (a
// CRT filled its face in every mode), as large as the output allows, letterboxed; enlarged
// by whole factors, pixel for pixel, or laid out sharp at any size, every pixel the same
// whole number of output pixels and the few left over spread out as single blended rows
// and columns between two. The other scalings: whole factors alone, nearest 4:3, on black
// (exact); or stretched over the 4:3 rectangle, nearest pixel (fill). A look (a filter) may
// be laid over the shown rows as they are laid out.
#pragma once

#include <cstdint>
#include <vector>

#include "host/machine/render.h"
#include "host/present/look.h"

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

// Each shown row from the nearest source row: what plain stretching gives (fill).
std::vector<SharpSample> nearestLayout(int source, int shown);
// The layout of a scaling: sharp's, exact's (sharp's at a whole factor: no blends), fill's.
std::vector<SharpSample> layoutFor(Scaling scaling, int source, int shown);

// exact's factors for a picture of pictureW x pictureH in an output of outW x outH: the
// tallest whole factors whose shape is within a tenth of 4:3, or where none is, the nearest
// to 4:3 (the larger of two as near). The pixels of a 320x200 picture are 5:6, so only
// 1600x1200 and its multiples give 4:3 exactly.
ScaleFactors exactFactors(int pictureW, int pictureH, int outW, int outH);
// Where a scaling puts the picture in an output of outW x outH: the 4:3 rectangle (sharp,
// fill), or exact's whole factors centred on black (in an output smaller than the picture,
// the 4:3 rectangle after all).
ViewRect shownRect(Scaling scaling, int pictureW, int pictureH, int outW, int outH);

// The whole factors that enlarge a source of sourceW x sourceH to at least shownW x
// shownH, kept within the renderer's largest texture (0 = no limit).
ScaleFactors wholeFactors(int sourceW, int sourceH, int shownW, int shownH, int maxW, int maxH);

// The filter slot: a look laid over the shown picture, fitted once per size to the layouts
// (so that its work per pixel is a table's), then applied in place to each shown row as
// it is laid out, from that row's own pixels alone.
class ShownLook {
 public:
  virtual ~ShownLook() = default;
  virtual void fit(const std::vector<SharpSample>& columns, const std::vector<SharpSample>& rows,
                   int pictureW, int pictureH) = 0;
  virtual void apply(int y, uint32_t* row) const = 0;
};

// The processor's enlargement of the picture along a scaling's layouts, into a buffer of
// the shown size that keeps what was laid out before: only the shown rows whose picture
// rows changed since the last picture are laid out again, and the look over them.
struct ShownRows {
  int first = 0, last = 0;  // [first, last)
  bool empty() const { return first >= last; }
  bool operator==(const ShownRows&) const = default;
};
class Enlargement {
 public:
  // Fits the layouts to a picture of pictureW x pictureH shown at shownW x shownH; a new
  // fit lays out everything at the next picture.
  void fit(int pictureW, int pictureH, int shownW, int shownH, Scaling scaling = Scaling::Sharp);
  // The look laid over the rows from now on (none: the pixels as they are); the caller keeps
  // it. A change lays out everything at the next picture.
  void setLook(ShownLook* look);
  // The buffer's content is gone (a new texture): everything is laid out at the next picture.
  void forget() { laidOut_.clear(); }
  // The bands of shown rows that differ between `image` and the last picture kept (all of
  // them after a new fit or forget()), top to bottom; none when nothing changed.
  const std::vector<ShownRows>& changedRows(const Image& image);
  // Lays out shown rows `rows` of `image` into `out`, where shown row rows.first begins,
  // each row `pitch` bytes after the one above, and lays the look over them.
  void layOut(const Image& image, ShownRows rows, void* out, int pitch);
  // `image` is the picture laid out now.
  void keep(const Image& image) { laidOut_ = image.pixels; }

 private:
  std::vector<SharpSample> columns_, rows_;
  int pictureW_ = 0, pictureH_ = 0;
  Scaling scaling_ = Scaling::Sharp;
  ShownLook* look_ = nullptr;
  std::vector<uint32_t> laidOut_;        // the last picture laid out; empty: none
  std::vector<uint32_t> above_, below_;  // a blended row's neighbours outside the rows laid out
  std::vector<ShownRows> changed_;
};

}  // namespace host
