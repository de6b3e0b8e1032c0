// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: window
// The window's renderer on a virtual display (Xvfb), whose OpenGL is Mesa's software
// rasterizer, through the real program: the software renderer draws it, and OpenGL is never
// loaded into the program to find that out (the rasterizer alone holds some 55 MB once
// loaded, for good). Needs Xvfb and xdotool.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/run_caza.h"
#include "tests/window_driver.h"

using testing_support::buildDir;
using testing_support::installed;
using testing_support::WindowSession;

namespace {

TEST(WindowRenderer, OnASoftwareRasterizerOpenGLIsNeverLoaded) {
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (!installed(tool)) GTEST_SKIP() << "needs " << tool;
  }
  if (std::filesystem::exists("/dev/dxg")) {
    GTEST_SKIP() << "under WSL, Mesa draws even a virtual display with the graphics card";
  }
  const WindowSession session;
  ASSERT_FALSE(session.name().empty()) << "Xvfb did not start";
  ASSERT_TRUE(session.drive("launch", "'" + (buildDir() / "caza").string() + "' --mute"));
  std::this_thread::sleep_for(std::chrono::seconds(1));  // the menu is shown by now
  std::string pid;
  std::ifstream(session.folder() / "program.pid") >> pid;
  std::ifstream maps("/proc/" + pid + "/maps");
  ASSERT_TRUE(maps) << "the program ended";
  std::string loaded;  // the first of OpenGL's libraries mapped, if any
  for (std::string line; loaded.empty() && std::getline(maps, line);) {
    for (const char* gl : {"/libGL", "_dri.so", "/libLLVM"}) {
      if (line.find(gl) != std::string::npos) loaded = line.substr(line.rfind(' ') + 1);
    }
  }
  EXPECT_EQ(loaded, "") << "OpenGL is loaded into the program";
}

}  // namespace
