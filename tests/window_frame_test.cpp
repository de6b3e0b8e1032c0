// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: window
// The window under a window manager that frames it (openbox: a title bar above, borders
// around), through the real program: at its opening size the whole window, frame and all,
// lies within the screen's usable area, beside a panel too. Without one, it opens at its
// size and stays, a window manager that ended too. Needs Xvfb, xdotool, openbox and the X
// tools xprop and xwininfo; the panel is x11_panel, built where Xlib is.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/run_caza.h"
#include "tests/window_driver.h"

using testing_support::buildDir;
using testing_support::installed;
using testing_support::WindowSession;

namespace {

struct Rect {
  int x = 0, y = 0, w = 0, h = 0;
};

std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << r.w << "x" << r.h << " at " << r.x << "," << r.y;
}

// "X Y W H" as the driver prints a place.
Rect rectOf(const std::optional<std::string>& text) {
  Rect r;
  if (text) std::istringstream(*text) >> r.x >> r.y >> r.w >> r.h;
  return r;
}

bool within(const Rect& inner, const Rect& outer) {
  return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
         inner.y + inner.h <= outer.y + outer.h;
}

TEST(WindowFrame, TheFramedWindowOpensWithinTheUsableArea) {
  for (const char* tool : {"Xvfb", "xdotool", "openbox", "xprop", "xwininfo"}) {
    if (!installed(tool)) GTEST_SKIP() << "needs " << tool << " (a window manager's frame)";
  }
  const bool panels = std::filesystem::exists(buildDir() / "x11_panel");
  struct Case {
    const char* screen;
    int panel;  // the height of a panel along the bottom, 0 for none
    const char* options;
    int w, h;  // the window's size, without its frame
  } cases[] = {
      // The frame's 25 rows leave room for one factor less than the screen's height alone.
      {"1280x720", 0, "", 640, 480},
      {"1920x1200", 0, "", 1280, 960},
      {"2560x1440", 0, "", 1600, 1200},
      {"3840x2160", 0, "", 2560, 1920},
      {"1366x768", 32, "", 640, 480},
      // A factor too large for the area is cut down to the 4:3 size that fits with the frame.
      {"1920x1200", 0, "--scale 5", 1566, 1174},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.screen) + " " + c.options);
    if (c.panel && !panels) {
      std::cout << "[  SKIPPED ] " << c.screen << " with a panel: x11_panel was not built\n";
      continue;
    }
    const WindowSession session(std::string("--wm --screen ") + c.screen);
    ASSERT_FALSE(session.name().empty()) << "Xvfb or openbox did not start";
    if (c.panel) {
      ASSERT_TRUE(session.drive(
          "on", "'" + (buildDir() / "x11_panel").string() + "' " + std::to_string(c.panel)));
    }
    const Rect usable = rectOf(session.drive("workarea"));
    std::istringstream screen(c.screen);
    int screenW = 0, screenH = 0;
    char by = 0;
    screen >> screenW >> by >> screenH;
    EXPECT_EQ(usable.h, screenH - c.panel) << "the usable area";
    ASSERT_TRUE(
        session.drive("launch", "'" + (buildDir() / "caza").string() + "' --mute " + c.options));
    // The window shrinks once its frame is known, just after it shows.
    Rect window;
    for (int i = 0; i < 50; ++i) {
      window = rectOf(session.drive("window"));
      if (window.w == c.w && window.h == c.h) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    const Rect framed = rectOf(session.drive("frame"));
    EXPECT_EQ(window.w, c.w) << window;
    EXPECT_EQ(window.h, c.h) << window;
    EXPECT_GT(framed.h, window.h) << "no frame: " << framed;
    EXPECT_TRUE(within(framed, usable))
        << "the window with its frame, " << framed << ", is not within the usable area, " << usable;
  }
}

// A window manager that ends leaves its name on the root window (_NET_SUPPORTING_WM_CHECK),
// naming a window that went with it. Reading that window is an X error, which must not be
// taken for the game's own window being destroyed: the game would end at once.
TEST(WindowFrame, WithoutAWindowManagerTheWindowOpensAtItsSizeAndStays) {
  for (const char* tool : {"Xvfb", "xdotool", "openbox", "xprop", "xwininfo"}) {
    if (!installed(tool)) GTEST_SKIP() << "needs " << tool;
  }
  for (const bool ended : {false, true}) {
    SCOPED_TRACE(ended ? "a window manager that ended" : "a bare X server");
    const WindowSession session(ended ? "--wm" : "");
    ASSERT_FALSE(session.name().empty()) << "Xvfb or openbox did not start";
    if (ended) {
      // A client that stays, so that the server does not reset (and forget the name) as the
      // window manager's connection goes: it ends with the server.
      ASSERT_TRUE(session.drive(
          "on", "sh -c 'xprop -root -spy _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 </dev/null &'"));
      const std::string named =
          session.drive("on", "xprop -root _NET_SUPPORTING_WM_CHECK").value_or("");
      const size_t hash = named.find("# ");
      ASSERT_NE(hash, std::string::npos) << "openbox named no window: " << named;
      const std::string checkWindow = named.substr(hash + 2, named.find('\n', hash) - hash - 2);
      pid_t wm = 0;
      std::ifstream(session.folder() / "wm.pid") >> wm;
      ASSERT_GT(wm, 0);
      ::kill(wm, SIGKILL);
      bool gone = false;
      for (int i = 0; i < 50 && !gone; ++i) {
        gone = !session.drive("on", "xwininfo -id " + checkWindow + " >/dev/null 2>&1");
        if (!gone) std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      ASSERT_TRUE(gone) << "openbox's window " << checkWindow << " is still there";
      ASSERT_TRUE(session.drive("on", "xprop -root _NET_SUPPORTING_WM_CHECK | grep -q '# '"))
          << "the root window no longer names it";
    }
    ASSERT_TRUE(session.drive("launch", "'" + (buildDir() / "caza").string() + "' --mute"));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    EXPECT_TRUE(session.drive("alive")) << "the program ended";
    const Rect window = rectOf(session.drive("window"));
    EXPECT_EQ(window.w, 960) << window;  // 320x240 times 3 on the screen's 1024x768
    EXPECT_EQ(window.h, 720) << window;
  }
}

}  // namespace
