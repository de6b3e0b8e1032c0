// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: window
// The picture in the real window, under a virtual X server (software drawing): only the rows
// that changed are sent to the display at each picture, and what the window shows after a
// round of them is still, pixel for pixel, what drawing the whole window anew shows. Needs
// Xvfb, xdotool and ImageMagick.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>

#include "tests/run_caza.h"
#include "tests/window_driver.h"

using testing_support::buildDir;
using testing_support::installed;
using testing_support::leakCheckEnvironment;
using testing_support::Picture;
using testing_support::readPicture;
using testing_support::scratchDir;
using testing_support::WindowSession;

namespace {

void pause(int milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

// The program's window, as xdotool names it.
std::string windowId(const WindowSession& session) {
  std::ifstream in(session.folder() / "window");
  std::string id;
  in >> id;
  return id;
}

struct Case {
  const char* options;
  int resizeW = 0, resizeH = 0;  // the window resized by hand to this before the round
};

// Every scaling, the look, a window of a size no factor fits (blended rows and columns), and
// a size changed while the program runs.
constexpr Case cases[] = {
    {"--scale 2"},
    {"--scale 3 --scaling exact --look crt"},
    {"--scale 2 --scaling fill"},
    {"--scale 2 --look crt", 1001, 677},
};

TEST(WindowPicture, AfterARoundOfChangedRowsTheWindowShowsWhatAWholeRedrawShows) {
  for (const char* tool : {"Xvfb", "xdotool", "import"}) {
    if (!installed(tool)) GTEST_SKIP() << "needs " << tool;
  }
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const WindowSession session;
    ASSERT_FALSE(session.name().empty());
    ASSERT_TRUE(session.drive("launch", "env " + leakCheckEnvironment() + " '" +
                                            (buildDir() / "caza").string() + "' --mute " +
                                            c.options));
    pause(1500);
    const std::string window = windowId(session);
    ASSERT_FALSE(window.empty());
    if (c.resizeW) {
      ASSERT_TRUE(session.drive("on", "xdotool windowsize --sync " + window + " " +
                                          std::to_string(c.resizeW) + " " +
                                          std::to_string(c.resizeH)));
      pause(300);
    }
    // Plates fly, the sight sways and the clock counts: rows change at every picture. The
    // options then hold the game still over it.
    ASSERT_TRUE(session.drive("key", "1"));
    pause(2500);
    ASSERT_TRUE(session.drive("key", "F10"));
    pause(600);
    const auto dir = scratchDir("picture");
    const auto sent = dir / ("sent-" + std::to_string(n) + ".png");
    const auto redrawn = dir / ("redrawn-" + std::to_string(n++) + ".png");
    ASSERT_TRUE(session.drive("shot", "'" + sent.string() + "'"));
    // Hidden and shown again, the window is drawn and sent whole.
    ASSERT_TRUE(session.drive("on", "xdotool windowunmap --sync " + window));
    ASSERT_TRUE(session.drive("on", "xdotool windowmap --sync " + window));
    pause(600);
    ASSERT_TRUE(session.drive("shot", "'" + redrawn.string() + "'"));
    ASSERT_TRUE(session.drive("alive"));

    const Picture a = readPicture(sent), b = readPicture(redrawn);
    ASSERT_GT(a.width, 0);
    ASSERT_EQ(a.width, b.width);
    ASSERT_EQ(a.height, b.height);
    // The window keeps to 4:3 when it is resized, but at a size no factor fits.
    if (c.resizeW) {
      EXPECT_GT(a.width, 640);
    }
    long differ = 0;
    int firstX = -1, firstY = -1;
    for (int y = 0; y < a.height; ++y) {
      for (int x = 0; x < a.width; ++x) {
        if (a.at(x, y) == b.at(x, y)) continue;
        if (!differ++) firstX = x, firstY = y;
      }
    }
    EXPECT_EQ(differ, 0) << "first at " << firstX << "," << firstY;
  }
}

}  // namespace
