// SPDX-License-Identifier: GPL-3.0-or-later
// The picture's enlargement, whatever draws it: at 4:3 whatever the mode's pixel count (a
// CRT filled its face in every mode), as large as the output allows, letterboxed; enlarged
// by whole factors, pixel for pixel, or laid out sharp at any size, every pixel the same
// whole number of output pixels and the few left over spread out as single blended rows
// and columns between two.
#pragma once

#include <vector>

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

}  // namespace host
