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

// How much of the light each part of the tube lets through: the look's strength.
struct CrtStrength {
  double darkLine;    // the line between two beams
  double blendedRow;  // a blended row between two picture rows: a beam's edge
  double beamEdge;    // the most a beam loses towards its edges
  double maskOthers;  // the two channels a column of the mask is not
  // The beams are driven a little harder, to make up for the light the lines and the mask take.
  double gain;
  // How far a bright channel spreads into what the lines and the mask hold back.
  double glow;
};
// A monitor's light touch: white's dark line at about 78 % of its beam.
inline constexpr CrtStrength gentleCrt{0.40, 0.65, 0.30, 0.78, 1.12, 0.55};
// A television's: white's dark line at about 62 % of its beam, the mask two and a half
// times as deep.
inline constexpr CrtStrength strongCrt{0.22, 0.50, 0.35, 0.45, 1.15, 0.40};

class CrtLook : public ShownLook {
 public:
  explicit CrtLook(const CrtStrength& strength = gentleCrt) : strength_(strength) {}
  void fit(const std::vector<SharpSample>& columns, const std::vector<SharpSample>& rows,
           int pictureW, int pictureH) override;
  void apply(int y, uint32_t* row) const override;

  // What a channel of value `c` becomes where the look lets `weight` (0 to 1) of it through.
  static uint8_t through(uint8_t c, double weight, const CrtStrength& strength = gentleCrt);
  // The share of the beam's light a shown row lets through: 1 in the middle of a beam, less
  // at its edges, least in the dark line under it. From the vertical layout alone.
  static std::vector<double> rowWeights(const std::vector<SharpSample>& rows,
                                        const CrtStrength& strength = gentleCrt);

 private:
  // A table for one row weight: channel by channel at each of the mask's three columns.
  using Tables = std::array<std::array<std::array<uint8_t, 256>, 3>, 3>;
  CrtStrength strength_;
  std::vector<Tables> tables_;
  std::vector<uint16_t> rowTable_;  // each shown row's table
  int width_ = 0;
};

}  // namespace host
