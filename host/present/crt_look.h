// SPDX-License-Identifier: GPL-3.0-or-later
// The CRT look over the shown picture: each picture row a beam with a dark line under it
// (scanlines), a light red-green-blue mask across the columns (the tube's aperture), and a
// slight glow (a bright beam spreads into the dark line, a dim one keeps thin). All of it is
// worked out once per size into tables, so that a shown pixel costs three look-ups. It
// needs a few shown rows and columns for each picture row and column: below that it fades
// away, and at the picture's own size only a little brightening is left.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "host/present/enlargement.h"

namespace host {

class CrtLook : public ShownLook {
 public:
  void fit(const std::vector<SharpSample>& columns, const std::vector<SharpSample>& rows,
           int pictureW, int pictureH) override;
  void apply(int y, uint32_t* row) const override;

  // What a channel of value `c` becomes where the look lets `weight` (0 to 1) of it through.
  static uint8_t through(uint8_t c, double weight);
  // The share of the beam's light a shown row lets through: 1 in the middle of a beam, less
  // at its edges, least in the dark line under it. From the vertical layout alone.
  static std::vector<double> rowWeights(const std::vector<SharpSample>& rows);

 private:
  // A table for one row weight: channel by channel at each of the mask's three columns.
  using Tables = std::array<std::array<std::array<uint8_t, 256>, 3>, 3>;
  std::vector<Tables> tables_;
  std::vector<uint16_t> rowTable_;  // each shown row's table
  int width_ = 0;
};

}  // namespace host
