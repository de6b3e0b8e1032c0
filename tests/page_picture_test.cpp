// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The page's picture: the canvas is sent only the band of rows that changed (nothing when
// none did, all of a picture of another size), and the browser's enlargement is placed at
// 4:3, on whole factors where they fill nearly as much. Under a look, the shown picture's
// canvas is drawn only the band of shown rows that changed, and ends as a whole layout would.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "host/present/scaled_place.h"
#include "host/web/canvas_picture.h"
#include "host/web/shown_canvas.h"

namespace {

host::Image picture(int width, int height, uint32_t colour) {
  return {width, height, std::vector<uint32_t>(size_t(width) * size_t(height), colour)};
}

TEST(CanvasPicture, SendsTheBandOfChangedRowsAsRgbaAndNothingWhenNoneChanged) {
  host::CanvasPicture canvas;
  std::vector<uint8_t> rgba;
  host::Image image = picture(4, 6, 0x112233);
  EXPECT_EQ(canvas.update(image, rgba), (host::RowBand{0, 6})) << "the first picture whole";
  ASSERT_EQ(rgba.size(), 4u * 6 * 4);
  EXPECT_EQ((std::vector<uint8_t>(rgba.begin(), rgba.begin() + 4)),
            (std::vector<uint8_t>{0x11, 0x22, 0x33, 0xFF}));

  EXPECT_EQ(canvas.update(image, rgba).rows, 0) << "the same picture again";

  image.pixels[1 * 4 + 3] = 0xFF0000;  // rows 1 and 4 change: 1 to 4 are sent
  image.pixels[4 * 4 + 0] = 0x00FF00;
  EXPECT_EQ(canvas.update(image, rgba), (host::RowBand{1, 4}));
  ASSERT_EQ(rgba.size(), 4u * 4 * 4);
  EXPECT_EQ(rgba[3 * 4 + 0], 0xFF) << "row 1's last pixel, red";
  EXPECT_EQ(rgba[(3 * 4 + 0) * 4 + 1], 0xFF) << "row 4's first pixel, green";

  image.pixels[5 * 4 + 2] = 0;  // the last row alone
  EXPECT_EQ(canvas.update(image, rgba), (host::RowBand{5, 1}));

  EXPECT_EQ(canvas.update(picture(8, 6, 0), rgba), (host::RowBand{0, 6})) << "another size";
  canvas.forget();
  EXPECT_EQ(canvas.update(picture(8, 6, 0), rgba), (host::RowBand{0, 6})) << "after a loss";
}

// A canvas of the shown size that takes only the band of rows it is given, as the page's does.
struct ShownCanvasOnPage {
  std::vector<uint8_t> pixels;
  void draw(const host::ShownCanvas& shown, const std::vector<host::RowBand>& bands, int shownW) {
    pixels.resize(shown.rgba().size());
    for (const host::RowBand band : bands) {
      const size_t from = size_t(band.first) * size_t(shownW) * 4;
      const size_t to = from + size_t(band.rows) * size_t(shownW) * 4;
      std::copy(shown.rgba().begin() + std::ptrdiff_t(from),
                shown.rgba().begin() + std::ptrdiff_t(to), pixels.begin() + std::ptrdiff_t(from));
    }
  }
};

TEST(ShownCanvas, DrawsOnlyTheChangedShownRowsAndEndsAsAWholeLayoutWould) {
  struct Case {
    host::Scaling scaling;
    host::Look look;
    int shownW, shownH;
  };
  const Case cases[] = {
      {host::Scaling::Sharp, host::Look::Crt, 960, 600},
      // Blended rows and columns: a change reaches the shown rows either side of it.
      {host::Scaling::Fill, host::Look::Crt, 1001, 643},
      {host::Scaling::Sharp, host::Look::Plain, 700, 437},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.shownW) + "x" + std::to_string(c.shownH));
    host::Image image = picture(320, 200, 0);
    for (size_t i = 0; i < image.pixels.size(); ++i) {
      if (i % 7 < 3) image.pixels[i] = (i / 7 % 3 == 0) ? 0xAA5500 : 0x55FFFF;
    }
    host::ShownCanvas shown;
    shown.choose(c.scaling, c.look);
    ShownCanvasOnPage page;
    const std::vector<host::RowBand> whole{{0, c.shownH}};
    EXPECT_EQ(shown.update(image, c.shownW, c.shownH), whole) << "the first picture whole";
    page.draw(shown, whole, c.shownW);
    EXPECT_TRUE(shown.update(image, c.shownW, c.shownH).empty()) << "the same picture again";

    for (const int row : {0, 1, 99, 150, 199}) image.pixels[size_t(row) * 320 + 17] = 0xFFFFFF;
    const std::vector<host::RowBand> changed = shown.update(image, c.shownW, c.shownH);
    EXPECT_GE(changed.size(), 3u) << "rows 0 and 1, 99, 150, 199: apart";
    page.draw(shown, changed, c.shownW);
    host::ShownCanvas fresh;
    fresh.choose(c.scaling, c.look);
    fresh.update(image, c.shownW, c.shownH);
    EXPECT_TRUE(page.pixels == fresh.rgba()) << "the page's canvas differs from a whole layout";

    shown.choose(c.scaling, c.look == host::Look::Crt ? host::Look::Plain : host::Look::Crt);
    EXPECT_EQ(shown.update(image, c.shownW, c.shownH), whole) << "another look, laid out whole";
  }
}

TEST(ScaledPlace, TheLargest4By3OrWholeFactorsWhereTheyFillNearlyAsMuch) {
  struct Case {
    int pictureW, pictureH, outputW, outputH;
    host::ViewRect place;
  };
  const Case cases[] = {
      // 320x200 takes 5x6 to be 4:3 (1600x1200): below that, the 4:3 rectangle.
      {320, 200, 1280, 702, {172, 0, 936, 702}},
      {320, 200, 1024, 768, {0, 0, 1024, 768}},
      // 1600x1200 within 1680x1260 loses a twenty-first: whole factors, centred.
      {320, 200, 1680, 1260, {40, 30, 1600, 1200}},
      // Within 1920x1440 it would lose a sixth: the rectangle.
      {320, 200, 1920, 1440, {0, 0, 1920, 1440}},
      // Twice the factors in a 4K screen's 2880x2160: 3200 does not fit, 1600 loses too much.
      {320, 200, 3840, 2160, {480, 0, 2880, 2160}},
      {320, 200, 3300, 2475, {50, 37, 3200, 2400}},
      // 640x200 (80 columns) needs 5x12: 3200x2400.
      {640, 200, 1600, 1200, {0, 0, 1600, 1200}},
      // A tall output: letterboxed above and below.
      {320, 200, 800, 1000, {0, 200, 800, 600}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::scaledPlace(c.pictureW, c.pictureH, c.outputW, c.outputH), c.place)
        << c.pictureW << "x" << c.pictureH << " in " << c.outputW << "x" << c.outputH;
  }
}

// The other scalings place the canvas as the window shows them: exact on whole factors
// alone, whatever they leave black around; fill over the whole 4:3 rectangle.
TEST(ScaledPlace, ExactTakesWholeFactorsAloneAndFillTheWholeRectangle) {
  struct Case {
    host::Scaling scaling;
    int outputW, outputH;
    host::ViewRect place;
  };
  const Case cases[] = {
      {host::Scaling::Sharp, 1920, 1440, {0, 0, 1920, 1440}},
      // 6x7 is within a tenth of 4:3 and the tallest: 1920x1400, not sharp's 1920x1440.
      {host::Scaling::Exact, 1920, 1440, {0, 20, 1920, 1400}},
      {host::Scaling::Exact, 1280, 720, {160, 60, 960, 600}},
      // Smaller than the picture: the 4:3 rectangle after all.
      {host::Scaling::Exact, 200, 100, {33, 0, 133, 100}},
      {host::Scaling::Fill, 1680, 1260, {0, 0, 1680, 1260}},
      {host::Scaling::Fill, 1280, 702, {172, 0, 936, 702}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(host::scaledPlace(c.scaling, 320, 200, c.outputW, c.outputH), c.place)
        << static_cast<int>(c.scaling) << " in " << c.outputW << "x" << c.outputH;
  }
}

}  // namespace
