// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: window
// The window under a window manager that frames it (openbox: a title bar above, borders
// around), through the real program: at its opening size the whole window, frame and all,
// lies within the screen's usable area, beside a panel too; it opens again where it was left
// (and a kept place off the screen pulled back); it shrinks to no less than the picture.
// Without one, it opens at its size and stays, a window manager that ended too. Needs Xvfb,
// xdotool, openbox and the X tools xprop and xwininfo; the panel is x11_panel, built where Xlib is.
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
using testing_support::slurp;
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

// Ends the program alone, as the player closing it does; the server and openbox stay.
void endProgram(const WindowSession& session) {
  pid_t program = 0;
  std::ifstream(session.folder() / "program.pid") >> program;
  ASSERT_GT(program, 0);
  ::kill(program, SIGTERM);
  for (int i = 0; i < 100 && !session.drive("status"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(session.drive("status")) << "the program did not end";
}

// The window's place once it stops moving: the window manager frames it, and the program
// may move it once the frame is known.
Rect settledWindow(const WindowSession& session) {
  Rect before = rectOf(session.drive("window"));
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const Rect now = rectOf(session.drive("window"));
    if (now.x == before.x && now.y == before.y && now.w == before.w && now.h == before.h) break;
    before = now;
  }
  return before;
}

// The program's window, as the driver found it.
std::string windowId(const WindowSession& session) {
  std::string id;
  std::ifstream(session.folder() / "window") >> id;
  return id;
}

// Under a window manager that frames it, the place kept is the window's own (within its
// frame), and it opens there again: the second start is where the first was left, and
// keeps nothing new, however often it is started.
TEST(WindowFrame, TheWindowOpensWhereItWasLeftFrameAndAll) {
  for (const char* tool : {"Xvfb", "xdotool", "openbox", "xprop", "xwininfo"}) {
    if (!installed(tool)) GTEST_SKIP() << "needs " << tool;
  }
  const WindowSession session("--wm --screen 1280x720");
  ASSERT_FALSE(session.name().empty()) << "Xvfb or openbox did not start";
  const auto settings = session.folder() / "config" / "caza" / "settings.ini";
  const std::string caza = "'" + (buildDir() / "caza").string() + "' --mute";
  ASSERT_TRUE(session.drive("launch", caza));
  settledWindow(session);
  const std::string window = windowId(session);
  ASSERT_TRUE(session.drive("on", "xdotool windowmove --sync " + window + " 200 150"));
  const Rect left = settledWindow(session);
  ASSERT_TRUE(session.drive("key", "F10 F10"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string kept = slurp(settings);
  EXPECT_NE(kept.find("\nwindow-x=" + std::to_string(left.x) + "\n"), std::string::npos) << kept;
  EXPECT_NE(kept.find("\nwindow-y=" + std::to_string(left.y) + "\n"), std::string::npos) << kept;
  endProgram(session);
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE("start " + std::to_string(start));
    ASSERT_TRUE(session.drive("launch", caza));
    const Rect opened = settledWindow(session);
    EXPECT_EQ(opened.x, left.x) << opened;
    EXPECT_EQ(opened.y, left.y) << opened;
    EXPECT_EQ(opened.w, left.w) << opened;
    EXPECT_EQ(opened.h, left.h) << opened;
    ASSERT_TRUE(session.drive("key", "F10 F10"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_EQ(slurp(settings), kept);
    endProgram(session);
  }
}

// A kept place the window manager would leave the title bar of above the screen, or a size
// larger than the usable area: the window opens pulled in, its frame within the area.
TEST(WindowFrame, AKeptPlaceOffTheScreenIsPulledBackFrameAndAll) {
  for (const char* tool : {"Xvfb", "xdotool", "openbox", "xprop", "xwininfo"}) {
    if (!installed(tool)) GTEST_SKIP() << "needs " << tool;
  }
  struct Case {
    const char* place;
  } cases[] = {
      {"window-x=300\nwindow-y=-330\nwindow-width=640\nwindow-height=480\n"},
      {"window-x=900\nwindow-y=500\nwindow-width=640\nwindow-height=480\n"},
      {"window-x=0\nwindow-y=0\nwindow-width=2000\nwindow-height=1500\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    const WindowSession session("--wm --screen 1280x720");
    ASSERT_FALSE(session.name().empty()) << "Xvfb or openbox did not start";
    const auto settings = session.folder() / "config" / "caza" / "settings.ini";
    std::filesystem::create_directories(settings.parent_path());
    std::ofstream(settings) << c.place;
    ASSERT_TRUE(session.drive("launch", "'" + (buildDir() / "caza").string() + "' --mute"));
    settledWindow(session);
    const Rect usable = rectOf(session.drive("workarea"));
    const Rect framed = rectOf(session.drive("frame"));
    EXPECT_GT(framed.h, rectOf(session.drive("window")).h) << "no frame: " << framed;
    EXPECT_TRUE(within(framed, usable))
        << "the window with its frame, " << framed << ", is not within the usable area, " << usable;
  }
}

// The window never shrinks below the game's own picture, 320x240, whatever asks it to.
TEST(WindowFrame, TheWindowShrinksToNoLessThanThePicture) {
  for (const char* tool : {"Xvfb", "xdotool", "openbox", "xprop", "xwininfo"}) {
    if (!installed(tool)) GTEST_SKIP() << "needs " << tool;
  }
  const WindowSession session("--wm");
  ASSERT_FALSE(session.name().empty()) << "Xvfb or openbox did not start";
  ASSERT_TRUE(session.drive("launch", "'" + (buildDir() / "caza").string() + "' --mute"));
  settledWindow(session);
  const std::string window = windowId(session);
  const std::string hints =
      session.drive("on", "xprop -id " + window + " WM_NORMAL_HINTS").value_or("");
  EXPECT_NE(hints.find("minimum size: 320 by 240"), std::string::npos) << hints;
  ASSERT_TRUE(session.drive("on", "xdotool windowsize " + window + " 90 60"));
  const Rect shrunk = settledWindow(session);
  EXPECT_EQ(shrunk.w, 320) << shrunk;
  EXPECT_EQ(shrunk.h, 240) << shrunk;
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
