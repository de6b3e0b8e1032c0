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

// How many pixels two pictures of one size differ in, and the first of them.
struct Difference {
  long pixels = 0;
  int x = -1, y = -1;
};
Difference difference(const Picture& a, const Picture& b) {
  Difference d;
  if (a.width != b.width || a.height != b.height) return {static_cast<long>(a.rgb.size()), 0, 0};
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      if (a.at(x, y) != b.at(x, y) && !d.pixels++) d.x = x, d.y = y;
    }
  }
  return d;
}

// The window's picture once the options stand over the round: taken again and again, a
// moment apart, until one differs from `round` in a thirtieth of its pixels or more (the panel
// shows: plates and the clock change far less) and the next is the same (the game stands
// still), or the last one taken after a few seconds. A busy machine may take a while.
Picture optionsPicture(const WindowSession& session, const std::filesystem::path& file,
                       const Picture& round) {
  Picture last;
  for (int tries = 0; tries < 40; ++tries) {
    if (!session.drive("shot", "'" + file.string() + "'")) return {};
    Picture now = readPicture(file);
    const bool panel = difference(now, round).pixels * 30 >= static_cast<long>(now.rgb.size());
    if (now.width > 0 && panel && difference(now, last).pixels == 0) return now;
    last = std::move(now);
    pause(250);
  }
  return last;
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
    const auto dir = scratchDir("picture");
    const auto shot = dir / ("shot-" + std::to_string(n++) + ".png");
    ASSERT_TRUE(session.drive("shot", "'" + shot.string() + "'"));
    const Picture round = readPicture(shot);
    ASSERT_TRUE(session.drive("key", "F10"));
    const Picture sent = optionsPicture(session, shot, round);
    ASSERT_GT(sent.width, 0);
    // The window keeps to 4:3 when it is resized, but at a size no factor fits.
    if (c.resizeW) {
      EXPECT_GT(sent.width, 640);
    }
    // Hidden and shown again, the window is drawn and sent whole: what it shows then must
    // be what the changed rows alone made of it.
    ASSERT_TRUE(session.drive("on", "xdotool windowunmap --sync " + window));
    ASSERT_TRUE(session.drive("on", "xdotool windowmap --sync " + window));
    Difference d{1};
    for (int tries = 0; tries < 20 && d.pixels; ++tries) {
      pause(250);
      ASSERT_TRUE(session.drive("shot", "'" + shot.string() + "'"));
      d = difference(readPicture(shot), sent);
    }
    ASSERT_TRUE(session.drive("alive"));
    EXPECT_EQ(d.pixels, 0) << "first at " << d.x << "," << d.y;
  }
}

}  // namespace
