// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/crt_look.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

namespace host {
namespace {

// Row weights are kept to this many steps, so that a size has a few tables only.
constexpr int weightSteps = 64;

}  // namespace

uint8_t CrtLook::through(uint8_t c, double weight, const CrtStrength& strength) {
  const double v = c / 255.0;
  const double out = v * (weight * strength.gain + (1 - weight) * strength.glow * v);
  return static_cast<uint8_t>(std::lround(std::clamp(out, 0.0, 1.0) * 255));
}

std::vector<double> CrtLook::rowWeights(const std::vector<SharpSample>& rows,
                                        const CrtStrength& strength) {
  std::vector<double> weights(rows.size(), 1.0);
  for (size_t y = 0; y < rows.size();) {
    if (rows[y].blended) {
      weights[y++] = strength.blendedRow;
      continue;
    }
    // A run of shown rows of one picture row: its last row is the dark line, the rest the
    // beam, brightest in its middle.
    size_t end = y + 1;
    while (end < rows.size() && rows[end] == rows[y]) ++end;
    const size_t n = end - y;
    if (n >= 2) {
      for (size_t k = 0; k + 1 < n; ++k) {
        const double off = 2 * (k + 0.5) / double(n - 1) - 1;  // -1 to 1 across the beam
        weights[y + k] = 1 - strength.beamEdge * off * off;
      }
      weights[end - 1] = strength.darkLine;
    }
    y = end;
  }
  return weights;
}

void CrtLook::fit(const std::vector<SharpSample>& columns, const std::vector<SharpSample>& rows,
                  int pictureW, int pictureH) {
  width_ = static_cast<int>(columns.size());
  tables_.clear();
  rowTable_.assign(rows.size(), 0);
  if (pictureW <= 0 || pictureH <= 0) return;
  // The mask shows from two columns to a picture column, fully from three.
  const double columnsPerPixel = double(columns.size()) / pictureW;
  const double mask = (1 - strength_.maskOthers) * std::clamp(columnsPerPixel - 1, 0.0, 2.0) / 2;
  std::map<int, uint16_t> tableOfStep;
  const std::vector<double> weights = rowWeights(rows, strength_);
  for (size_t y = 0; y < rows.size(); ++y) {
    const int step = static_cast<int>(std::lround(weights[y] * weightSteps));
    auto [at, added] = tableOfStep.try_emplace(step, static_cast<uint16_t>(tables_.size()));
    if (added) {
      Tables& t = tables_.emplace_back();
      for (int column = 0; column < 3; ++column) {
        for (int channel = 0; channel < 3; ++channel) {
          const double weight = double(step) / weightSteps * (channel == column ? 1 : 1 - mask);
          for (int c = 0; c < 256; ++c) {
            t[column][channel][c] = through(static_cast<uint8_t>(c), weight, strength_);
          }
        }
      }
    }
    rowTable_[y] = at->second;
  }
}

void CrtLook::apply(int y, uint32_t* row) const {
  if (y < 0 || y >= static_cast<int>(rowTable_.size())) return;
  const Tables& t = tables_[rowTable_[y]];
  // Columns red, green, blue, red...: channel 0 of the tables is red, the top byte of 0xRRGGBB.
  const auto through = [&t](uint32_t p, int column) {
    const auto& c = t[column];
    return uint32_t{c[0][(p >> 16) & 0xFF]} << 16 | uint32_t{c[1][(p >> 8) & 0xFF]} << 8 |
           c[2][p & 0xFF];
  };
  // The game draws in a few colours, in runs, most of them black: black stays black (passed
  // over four pixels at a time), and a run of one colour takes its three columns' colours
  // from the first of it.
  uint32_t runColour = 0;
  std::array<uint32_t, 3> runShown{};
  for (int x = 0; x < width_;) {
    if (x + 4 <= width_ && (row[x] | row[x + 1] | row[x + 2] | row[x + 3]) == 0) {
      x += 4;
      continue;
    }
    const uint32_t p = row[x];
    if (p != 0) {
      if (p != runColour) {
        runColour = p;
        for (int column = 0; column < 3; ++column) runShown[column] = through(p, column);
      }
      row[x] = runShown[x % 3];
    }
    ++x;
  }
}

// The look "crt", as look_drawing.cpp finds it by this file's name.
// The look "crt", as look_drawing.cpp finds it by this file's name.
std::unique_ptr<ShownLook> crtDrawing() {
  return std::make_unique<CrtLook>(gentleCrt);
}

}  // namespace host
