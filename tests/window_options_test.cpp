// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: window
// The options in the real program's window under Xvfb: F10 draws them over the picture and
// nowhere else, Esc closes them without reaching the game (in the menu it would end the
// program), and closing keeps the player's changes in settings.ini, never what the command
// line said for the run; a bad line of the file is said once, with its number. Two windows
// sharing the file, and a hand edit meanwhile, undo none of each other's changes.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/environment_setting.h"
#include "tests/run_caza.h"
#include "tests/window_driver.h"

using testing_support::buildDir;
using testing_support::installed;
using testing_support::Picture;
using testing_support::readPicture;
using testing_support::WindowSession;

namespace {

std::string slurp(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(WindowOptions, F10DrawsThemOverThePictureAndClosingKeepsThePlayersChanges) {
  for (const char* tool : {"Xvfb", "xdotool", "import"}) {
    if (!installed(tool)) GTEST_SKIP() << "needs " << tool;
  }
  const WindowSession session("--screen 1024x768");
  ASSERT_FALSE(session.name().empty()) << "Xvfb did not start";
  const auto settings = session.folder() / "config" / "caza" / "settings.ini";
  std::filesystem::create_directories(settings.parent_path());
  std::ofstream(settings) << "volume=60\nvolume=loud\nfocus-pause=true\n";
  ASSERT_TRUE(session.drive("launch", "'" + (buildDir() / "caza").string() + "' --mute --scale 2"));
  std::this_thread::sleep_for(std::chrono::seconds(2));  // to the menu
  const auto before = session.folder() / "before.png", open = session.folder() / "options.png";
  ASSERT_TRUE(session.drive("shot", "'" + before.string() + "'"));
  ASSERT_TRUE(session.drive("key", "F10"));
  ASSERT_TRUE(session.drive("shot", "'" + open.string() + "'"));
  const Picture a = readPicture(before), b = readPicture(open);
  ASSERT_EQ(a.width, 640);
  ASSERT_EQ(b.width, a.width);
  ASSERT_EQ(b.height, a.height);
  // The panel, 38 of the 40 columns and 16 of the 25 rows in the middle (rows 4 to 19),
  // framed in the game's light cyan; the picture around it as it was.
  int changedInside = 0, changedOutside = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const bool inside = y >= 57 && y < 404;  // the panel spans the picture's width
      if (a.at(x, y) != b.at(x, y)) ++(inside ? changedInside : changedOutside);
    }
  }
  EXPECT_GT(changedInside, 5000);
  EXPECT_EQ(changedOutside, 0);
  // Its top line, at row 26 of 200: rows 62 to 64 of 480, one of them blended with the next.
  bool frame = false;
  for (int y = 61; y <= 65; ++y) frame = frame || b.at(320, y) == 0x55FFFFu;
  EXPECT_TRUE(frame) << "the frame's top";
  // Down to the pause in the background, switched off; Esc closes.
  ASSERT_TRUE(session.drive("key", "Down Down Down Down Down Return Escape"));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_TRUE(session.drive("alive")) << "Esc reached the game's menu";
  const auto after = session.folder() / "after.png";
  ASSERT_TRUE(session.drive("shot", "'" + after.string() + "'"));
  const Picture c = readPicture(after);
  EXPECT_EQ(c.rgb, a.rgb) << "the options are gone";
  // The file's own volume and the player's change; --mute and --scale 2, and the size the
  // scale gave the window, held for the run alone.
  const std::string kept = slurp(settings);
  for (const char* line : {"\nvolume=60\n", "\nfocus-pause=false\n"}) {
    EXPECT_NE(kept.find(line), std::string::npos) << line << " in\n" << kept;
  }
  for (const char* name : {"\nscale=", "\nmute=", "\nwindow-width=", "\nwindow-height="}) {
    EXPECT_EQ(kept.find(name), std::string::npos) << name << " in\n" << kept;
  }
  session.drive("stop");
  const std::string errors = slurp(session.folder() / "stderr.txt");
  const std::string said = settings.string() + ":2: ";
  EXPECT_NE(errors.find(said), std::string::npos) << errors;
  EXPECT_EQ(errors.find(said), errors.rfind(said)) << "said once";
}

// Two windows started from the same settings.ini, each changing an option of its own, and
// the player editing the file by hand between them: all three are kept.
TEST(WindowOptions, TwoWindowsAndAHandEditKeepEachOthersChanges) {
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (!installed(tool)) GTEST_SKIP() << "needs " << tool;
  }
  const auto config = testing_support::scratchDir("config");
  const auto settings = config / "caza" / "settings.ini";
  std::filesystem::create_directories(settings.parent_path());
  std::ofstream(settings) << "volume=50\n";
  const testing_support::EnvironmentSetting shared("DRIVE_CONFIG_HOME", config.string());
  const WindowSession first, second;
  ASSERT_FALSE(first.name().empty() || second.name().empty()) << "Xvfb did not start";
  const std::string caza = "'" + (buildDir() / "caza").string() + "' --mute";
  ASSERT_TRUE(first.drive("launch", caza));
  ASSERT_TRUE(second.drive("launch", caza));
  std::this_thread::sleep_for(std::chrono::seconds(1));
  // The first: the volume up a step.
  ASSERT_TRUE(first.drive("key", "F10 Right Escape"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  { std::ofstream(settings, std::ios::app) << "look=crt\n"; }
  // The second: the pause in the background off.
  ASSERT_TRUE(second.drive("key", "F10 Down Down Down Down Down Return Escape"));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const std::string kept = slurp(settings);
  for (const char* line : {"\nvolume=60\n", "\nlook=crt\n", "\nfocus-pause=false\n"}) {
    EXPECT_NE(kept.find(line), std::string::npos) << line << " in\n" << kept;
  }
}

}  // namespace
