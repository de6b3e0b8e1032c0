// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// How the picture is shown around the game's pixels: where each scaling puts it, and what
// the CRT look does to the shown rows.
#include "host/present/look.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "host/present/crt_look.h"
#include "host/present/enlargement.h"
#include "host/present/look_drawing.h"
#include "host/present/shown_picture.h"

namespace {

using host::Scaling;

// The build finds each look's drawing by its file's name: every look of the table but plain
// has one, and none draws a look the table lacks (a file named otherwise is never chosen).
TEST(Look, EveryLookButPlainHasItsDrawingFileAndNoFileAnother) {
  std::vector<std::string> drawn;
  for (const auto& look : host::looks) {
    const bool draws = host::lookDrawing(look.value) != nullptr;
    EXPECT_EQ(draws, look.value != host::Look::Plain) << look.name;
    if (draws) drawn.emplace_back(look.name);
  }
  auto found = host::drawnLooks();
  std::sort(found.begin(), found.end());
  std::sort(drawn.begin(), drawn.end());
  EXPECT_EQ(found, drawn);
}
using host::ViewRect;

TEST(Scaling, EachModePutsThePictureWhereItSays) {
  struct Case {
    int pictureW, pictureH, outW, outH;
    ViewRect sharp, exact;  // fill's rectangle is sharp's
    host::ScaleFactors exactFactors;
  } cases[] = {
      // The window as opened: no whole factors give 4:3 (3x3.6); the nearest, 960x600.
      {320, 200, 960, 720, {0, 0, 960, 720}, {0, 60, 960, 600}, {3, 3}},
      {320, 200, 640, 480, {0, 0, 640, 480}, {0, 40, 640, 400}, {2, 2}},
      {320, 200, 1280, 960, {0, 0, 1280, 960}, {160, 80, 960, 800}, {3, 4}},
      // Full HD: 4x5 is within a tenth of 4:3.
      {320, 200, 1920, 1080, {240, 0, 1440, 1080}, {320, 40, 1280, 1000}, {4, 5}},
      // 5x6 is 4:3 exactly.
      {320, 200, 1600, 1200, {0, 0, 1600, 1200}, {0, 0, 1600, 1200}, {5, 6}},
      // 4K: the tallest within a tenth, not the exact 5x6 that leaves most of it black.
      {320, 200, 3840, 2160, {480, 0, 2880, 2160}, {640, 80, 2560, 2000}, {8, 10}},
      // 80 columns: half the width's factor.
      {640, 200, 960, 720, {0, 0, 960, 720}, {160, 160, 640, 400}, {1, 2}},
      {640, 200, 1920, 1080, {240, 0, 1440, 1080}, {320, 40, 1280, 1000}, {2, 5}},
      // Smaller than the picture: no whole factor fits, so the 4:3 rectangle.
      {320, 200, 200, 150, {0, 0, 200, 150}, {0, 0, 200, 150}, {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pictureW) + "x" + std::to_string(c.pictureH) + " in " +
                 std::to_string(c.outW) + "x" + std::to_string(c.outH));
    EXPECT_EQ(host::shownRect(Scaling::Sharp, c.pictureW, c.pictureH, c.outW, c.outH), c.sharp);
    EXPECT_EQ(host::shownRect(Scaling::Fill, c.pictureW, c.pictureH, c.outW, c.outH), c.sharp);
    EXPECT_EQ(host::shownRect(Scaling::Exact, c.pictureW, c.pictureH, c.outW, c.outH), c.exact);
    if (c.outW >= c.pictureW) {
      EXPECT_EQ(host::exactFactors(c.pictureW, c.pictureH, c.outW, c.outH), c.exactFactors);
    }
  }
}

// Exact's layout is pixel for pixel; fill's is the nearest row, runs one apart at most.
TEST(Scaling, ExactBlendsNothingAndFillStretchesEvenly) {
  for (const auto& s : host::layoutFor(Scaling::Exact, 200, 600)) EXPECT_FALSE(s.blended);
  const auto fill = host::layoutFor(Scaling::Fill, 200, 720);
  ASSERT_EQ(fill.size(), 720u);
  std::vector<int> runs(200);
  for (size_t y = 0; y < fill.size(); ++y) {
    EXPECT_FALSE(fill[y].blended);
    if (y > 0) {
      EXPECT_LE(fill[y - 1].from, fill[y].from);
    }
    ++runs[fill[y].from];
  }
  EXPECT_EQ(*std::min_element(runs.begin(), runs.end()), 3);
  EXPECT_EQ(*std::max_element(runs.begin(), runs.end()), 4);
}

// A picture of one colour laid out at `shownW` x `shownH` under the CRT look.
std::vector<uint32_t> underTheLook(uint32_t colour, int shownW, int shownH, Scaling scaling) {
  const host::Image picture{320, 200, std::vector<uint32_t>(320 * 200, colour)};
  host::CrtLook crt;
  host::Enlargement e;
  e.setLook(&crt);
  e.fit(picture.width, picture.height, shownW, shownH, scaling);
  std::vector<uint32_t> shown(static_cast<size_t>(shownW) * shownH);
  e.layOut(picture, {0, shownH}, shown.data(), shownW * 4);
  return shown;
}

int channel(uint32_t p, int c) {
  return (p >> (16 - 8 * c)) & 0xFF;
}

// Each picture row a beam, a dark line under it; the mask across the columns in threes,
// red, green, blue; black stays black (the look draws nothing where the game drew nothing).
TEST(CrtLook, ScanlinesUnderEachRowAMaskAcrossAndBlackStaysBlack) {
  for (const uint32_t p : underTheLook(0x000000, 960, 600, Scaling::Exact)) ASSERT_EQ(p, 0u);
  // 3 shown rows a picture row: two of beam, the third the dark line.
  const auto grey = underTheLook(0xAAAAAA, 960, 600, Scaling::Exact);
  const auto at = [&](int x, int y) { return grey[static_cast<size_t>(y) * 960 + x]; };
  for (int y = 0; y < 600; ++y) {
    const int green = channel(at(1, y), 1);
    if (y % 3 == 2) {
      EXPECT_LT(green, 0xAA * 3 / 4) << "row " << y;
    } else {
      EXPECT_GT(green, 0xAA * 9 / 10) << "row " << y;
    }
    // Each column stronger in its own channel than in the two others.
    for (int x = 0; x < 6; ++x) {
      for (int other = 0; other < 3; ++other) {
        if (other != x % 3) {
          EXPECT_GT(channel(at(x, y), x % 3), channel(at(x, y), other));
        }
      }
    }
  }
  // A bright beam spreads further into its dark line than a dim one: the glow.
  const auto white = underTheLook(0xFFFFFF, 960, 600, Scaling::Exact);
  const auto dim = underTheLook(0x555555, 960, 600, Scaling::Exact);
  const auto lineShare = [](const std::vector<uint32_t>& shown) {
    return double(channel(shown[2 * 960 + 1], 1)) / channel(shown[1 * 960 + 1], 1);
  };
  EXPECT_GT(lineShare(white), lineShare(dim) + 0.1);
}

// The blended rows of the sharp scaling sit between the beam and the dark line; at the
// picture's own size there is no room for a line or a mask, and none is drawn.
TEST(CrtLook, FitsEverySize) {
  const auto rows = host::sharpLayout(200, 720);
  const auto weights = host::CrtLook::rowWeights(rows);
  for (size_t y = 1; y + 1 < rows.size(); ++y) {
    if (!rows[y].blended) continue;
    EXPECT_GT(weights[y], weights[y - 1]) << "row " << y;  // the dark line above it
    EXPECT_LT(weights[y], weights[y + 1]) << "row " << y;  // the next beam
  }
  const auto native = underTheLook(0x808080, 320, 200, Scaling::Sharp);
  for (const uint32_t p : native) ASSERT_EQ(p, native[0]);
}

}  // namespace

// A screenshot as shown: 1600x1200 whatever the picture, under each look of the table. White
// shows how deep each look goes: its dark lines against its beams (the mean of the three
// channels, mask and all), and the mask within a beam.
TEST(CrtLook, EachLookOfTheTableShowsAsDeepAsItSays) {
  struct Case {
    host::Look look;
    double lineLow, lineHigh;  // a dark line's light against its beam's middle
    double maskLow, maskHigh;  // a column's other channels against its own, in a beam
  };
  const Case cases[] = {
      {host::Look::Plain, 1.0, 1.0, 1.0, 1.0},
      {host::Look::Crt, 0.72, 0.79, 0.85, 1.0},
      {host::Look::CrtStrong, 0.58, 0.65, 0.62, 0.80},
  };
  ASSERT_EQ(std::size(cases), host::looks.size());
  const host::Image white{320, 200, std::vector<uint32_t>(320 * 200, 0xFFFFFF)};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(host::nameOf(c.look)));
    const host::Image shown = host::shownPicture(white, Scaling::Sharp, c.look);
    ASSERT_EQ(shown.width, 1600);
    ASSERT_EQ(shown.height, 1200);
    // Six shown rows a picture row: the beam's middle in the third, the dark line the sixth.
    const auto mean = [&shown](int x, int y) {
      const uint32_t p = shown.pixels[static_cast<size_t>(y) * 1600 + x];
      return (channel(p, 0) + channel(p, 1) + channel(p, 2)) / 3.0;
    };
    const double beam = mean(801, 602), line = mean(801, 605);
    EXPECT_GE(line / beam, c.lineLow);
    EXPECT_LE(line / beam, c.lineHigh);
    const uint32_t p = shown.pixels[602 * 1600 + 801];
    const int own = channel(p, 801 % 3), other = channel(p, (801 + 1) % 3);
    EXPECT_GE(double(other) / own, c.maskLow);
    EXPECT_LE(double(other) / own, c.maskHigh);
  }
}
