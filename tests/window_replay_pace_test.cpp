// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: window
// A recording watched in the window at another pace, through its keys: at 4x, and paused
// (the picture standing still) and resumed, it ends in the state it ends in at 1x and in the
// headless run, every check holding on the way.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/run_caza.h"
#include "tests/window_driver.h"

namespace {

namespace fs = std::filesystem;
using testing_support::buildDir;
using testing_support::installed;
using testing_support::leakCheckEnvironment;
using testing_support::readPicture;
using testing_support::scratchDir;
using testing_support::WindowSession;

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The recording of Esc held in a round (some eight seconds at 1x), with the state it ends in
// written as final.json.
fs::path recordingWithItsEnd(const fs::path& folder) {
  std::string text = contents(fs::path(CAZA_SOURCE_DIR) / "tests/recordings/esc_held.caza");
  const size_t end = text.rfind("\nend\n");
  text.insert(end + 1, "state final\n");
  const fs::path file = folder / "esc_held.caza";
  std::ofstream(file, std::ios::binary) << text;
  return file;
}

// How one replay in the window went: its exit status, what it said, the state it ended in.
struct Watched {
  int status = -1;
  std::string errors;
  std::string end;
};

// `steer` drives the window once it shows, then the replay runs to its end.
template <typename Steer>
Watched watch(const fs::path& recording, const std::string& name, Steer steer) {
  const WindowSession session;
  if (session.name().empty()) {
    ADD_FAILURE() << "Xvfb did not start";
    return {};
  }
  const fs::path out = scratchDir("replay-pace-" + name);
  if (!session.drive("launch", "env " + leakCheckEnvironment() + " '" +
                                   (buildDir() / "caza").string() + "' --mute --replay '" +
                                   recording.string() + "' --out '" + out.string() + "'")) {
    ADD_FAILURE() << "the window did not open";
    return {};
  }
  steer(session);
  std::optional<std::string> status;
  for (int i = 0; i < 600 && !(status = session.drive("status")); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (!status) {
    ADD_FAILURE() << "the replay did not end";
    return {};
  }
  return {std::stoi(*status), contents(session.folder() / "stderr.txt"),
          contents(out / "final.json")};
}

TEST(WindowReplayPace, At4xAndThroughAPauseTheReplayEndsAsAt1x) {
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (!installed(tool)) GTEST_SKIP() << "needs " << tool;
  }
  const fs::path recording = recordingWithItsEnd(scratchDir("replay-pace"));
  const fs::path headlessOut = scratchDir("replay-pace-headless");
  const auto headless = testing_support::runCazaWithArgs(
      "--headless --script '" + recording.string() + "' --out '" + headlessOut.string() + "'");
  ASSERT_EQ(headless.exitStatus, 0) << headless.errors;
  const std::string expected = nlohmann::json::parse(contents(headlessOut / "final.json")).dump();

  const Watched atOne = watch(recording, "1x", [](const WindowSession&) {});
  const Watched atFour =
      watch(recording, "4x", [](const WindowSession& s) { EXPECT_TRUE(s.drive("key", "4")); });
  bool stoodStill = false;
  const Watched paused = watch(recording, "paused", [&stoodStill](const WindowSession& s) {
    EXPECT_TRUE(s.drive("key", "space"));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    const fs::path first = s.folder() / "paused-1.png", second = s.folder() / "paused-2.png";
    EXPECT_TRUE(s.drive("shot", "'" + first.string() + "'"));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    EXPECT_TRUE(s.drive("shot", "'" + second.string() + "'"));
    stoodStill =
        readPicture(first).rgb == readPicture(second).rgb && !readPicture(first).rgb.empty();
    EXPECT_TRUE(s.drive("alive")) << "the replay ended while paused";
    EXPECT_TRUE(s.drive("key", "space"));
  });
  EXPECT_TRUE(stoodStill) << "the picture changed while the replay was paused";
  struct Run {
    const char* name;
    const Watched& watched;
    const char* said;
  };
  for (const Run& run : {Run{"1x", atOne, ""}, Run{"4x", atFour, "caza: replay at 4x"},
                         Run{"paused", paused, "caza: replay paused"}}) {
    SCOPED_TRACE(run.name);
    EXPECT_EQ(run.watched.status, 0) << "a check of the recording failed: " << run.watched.errors;
    EXPECT_NE(run.watched.errors.find(run.said), std::string::npos) << run.watched.errors;
    ASSERT_FALSE(run.watched.end.empty()) << "no final.json";
    EXPECT_EQ(nlohmann::json::parse(run.watched.end).dump(), expected);
  }
}

}  // namespace
