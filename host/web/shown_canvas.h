// SPDX-License-Identifier: GPL-3.0-or-later
// The picture as the page shows it under a look: laid out at the shown size, in device
// pixels, by the window's own enlargement and look (host/present's Enlargement and CrtLook),
// as RGBA for a canvas of that size. So the page shows what the window shows, from one
// source. Of each picture only the shown rows whose picture rows changed are laid out again.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "host/machine/render.h"
#include "host/present/enlargement.h"
#include "host/present/look.h"
#include "host/web/canvas_picture.h"

namespace host {

class ShownCanvas {
 public:
  // The scaling whose layout the shown rows take, and the look over them.
  void choose(Scaling scaling, Look look);
  // `image` laid out at shownW x shownH: the bands of shown rows that differ from the last
  // picture laid out, top to bottom (none when none do; all the rows at a new size or
  // choice). rgba() holds every shown row, row after row.
  const std::vector<RowBand>& update(const Image& image, int shownW, int shownH);
  const std::vector<uint8_t>& rgba() const { return rgba_; }
  // The canvas lost what it showed: the next picture is laid out whole.
  void forget() { enlargement_.forget(); }

 private:
  Enlargement enlargement_;
  std::unique_ptr<ShownLook> lookDrawing_;  // the look's drawing, as the window's; null for none
  Scaling scaling_ = Scaling::Sharp;
  int shownW_ = 0, shownH_ = 0;
  std::vector<uint32_t> laidOut_;  // 0xRRGGBB, as the enlargement lays it out
  std::vector<uint8_t> rgba_;
  std::vector<RowBand> bands_;
};

}  // namespace host
