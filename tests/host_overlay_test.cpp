// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The host's overlay drawn over a picture: a notice along the top for two seconds of the
// virtual clock, wrapped to the picture's columns, and nothing below its lines touched.
#include "host/present/host_overlay.h"

#include <gtest/gtest.h>

#include <string>

namespace {

host::Image grey(int width) {
  return {width, 200, std::vector<uint32_t>(static_cast<size_t>(width) * 200, 0x808080)};
}

// The rows of 8 pixels that hold something other than the grey.
int rowsTouched(const host::Image& p) {
  int rows = 0;
  for (int row = 0; row < 25; ++row) {
    bool touched = false;
    for (int y = row * 8; y < row * 8 + 8; ++y) {
      for (int x = 0; x < p.width; ++x) touched |= p.pixels[y * p.width + x] != 0x808080;
    }
    rows += touched;
  }
  return rows;
}

TEST(HostOverlay, ANoticeIsUpForTwoSecondsInLinesThatFit) {
  const host::Settings settings;
  host::HostOverlay overlay(settings);
  const std::string name = "screenshot saved: caza-2026-12-25-00-35-13-2.png";
  overlay.notices.post(name, 1000);
  EXPECT_TRUE(overlay.shows(1000 + host::noticeUnits - 1));
  EXPECT_FALSE(overlay.shows(1000 + host::noticeUnits)) << "two seconds: 36 ticks";
  for (const int width : {320, 640}) {
    SCOPED_TRACE(width);
    host::Image picture = grey(width);
    overlay.drawOver(picture, 1500);
    EXPECT_EQ(rowsTouched(picture), width == 320 ? 2 : 1) << "38 columns, or 78";
    host::Image later = grey(width);
    overlay.drawOver(later, 1000 + host::noticeUnits);
    EXPECT_EQ(rowsTouched(later), 0);
  }
  // A notice that comes replaces the one up.
  overlay.notices.post("volume 50", 1100);
  host::Image picture = grey(320);
  overlay.drawOver(picture, 1100);
  EXPECT_EQ(rowsTouched(picture), 1);
}

TEST(HostOverlay, TheOptionsShowOnlyWhileOpen) {
  host::Settings settings;
  host::HostOverlay overlay(settings);
  EXPECT_FALSE(overlay.shows(0));
  overlay.menu.open();
  EXPECT_TRUE(overlay.shows(0));
  host::Image picture = grey(320);
  overlay.drawOver(picture, 0);
  EXPECT_EQ(rowsTouched(picture), 15) << "the panel's 15 rows";
  // Down to the mute, switched; Esc closes.
  overlay.menu.press(host::MenuInput::down, settings);
  const auto muted = overlay.menu.press(host::MenuInput::choose, settings);
  EXPECT_EQ(muted.changed, host::Setting::mute);
  EXPECT_TRUE(settings.mute);
  EXPECT_TRUE(overlay.menu.press(host::MenuInput::back, settings).closed);
  EXPECT_FALSE(overlay.shows(0));
}

}  // namespace
