// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: window
// Real key presses in a real window (Xvfb, xdotool), as the game's recording of them shows:
// a short tap in the menu is seen, and keys typed while the program could not fetch them
// (stopped for half a second) reach the game as far apart as they were typed.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>

#include "tests/run_caza.h"
#include "tests/window_driver.h"

namespace {

namespace support = testing_support;

// The unit of every key event of a recording, by its line ("down 45", "up 06").
std::multimap<std::string, uint64_t> keyUnits(const std::filesystem::path& recording) {
  std::ifstream in(recording);
  std::multimap<std::string, uint64_t> units;
  uint64_t unit = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("at ", 0) == 0) unit = std::stoull(line.substr(3));
    if (line.rfind("down ", 0) == 0 || line.rfind("up ", 0) == 0) units.emplace(line, unit);
  }
  return units;
}

TEST(WindowKeys, KeysReachTheGameAsTheyWereTypedAndAShortTapIsSeen) {
  if (!support::installed("Xvfb") || !support::installed("xdotool"))
    GTEST_SKIP() << "needs Xvfb and xdotool";
  const support::WindowSession session;
  ASSERT_FALSE(session.name().empty()) << "Xvfb did not start";
  const auto dir = support::scratchDir("window-keys");
  const auto recording = dir / "keys.caza";
  ASSERT_TRUE(session.drive("launch", "env " + support::leakCheckEnvironment() + " '" +
                                          (support::buildDir() / "caza").string() +
                                          "' --mute --record '" + recording.string() + "'"));
  std::this_thread::sleep_for(std::chrono::seconds(2));  // to the menu

  // X held 300 ms while the program is stopped (as a machine too busy to run it would):
  // both events wait in the window's queue and are fetched together.
  const auto stall = dir / "stall.sh";
  std::ofstream(stall) << "pid=$(cat '" << session.folder().string() << "/program.pid')\n"
                       << "kill -STOP $pid\nxdotool keydown x\nsleep 0.3\nxdotool keyup x\n"
                       << "sleep 0.2\nkill -CONT $pid\n";
  ASSERT_TRUE(session.drive("on", "sh '" + stall.string() + "'"));
  std::this_thread::sleep_for(std::chrono::seconds(1));

  // 5, held for 20 ms, ends the program from the menu.
  ASSERT_TRUE(session.drive("on", "sh -c 'xdotool keydown 5; sleep 0.02; xdotool keyup 5'"));
  std::string status;
  for (int i = 0; i < 100 && status.empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    status = session.drive("status").value_or("");
  }
  EXPECT_EQ(status, "0\n") << "the tap of 5 did not end the program";

  const auto units = keyUnits(recording);
  ASSERT_EQ(units.count("down 45"), 1u) << "X never reached the game";
  ASSERT_EQ(units.count("up 45"), 1u);
  // 300 ms are 175 units; fetched at once they would be one unit apart.
  const uint64_t held = units.find("up 45")->second - units.find("down 45")->second;
  EXPECT_GT(held, 120u);
  EXPECT_LT(held, 230u);
  EXPECT_EQ(units.count("down 06"), 1u);
}

}  // namespace
