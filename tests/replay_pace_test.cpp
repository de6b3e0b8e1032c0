// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The keys that steer a replay's pace through the host controller, as the window and the page
// both give them: what each press leaves the pace at, and which keys stay the game's or the
// options'.
#include "host/present/replay_pace.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/present/host_controller.h"

namespace {

// These are USB HID keyboard usages, the codes the controller's key() takes, not the PC scan codes
// that scripts and the bot use: space is 0x2C here but 57 there.
constexpr uint8_t space = 0x2C, keyP = 0x13, digit1 = 0x1E, digit2 = 0x1F, digit4 = 0x21,
                  keypad4 = 0x5C, escape = 0x29, keyQ = 0x14, f10 = 0x43;

// Stands in for the window or the page so a controller can run without either. Its calls do
// nothing, except that log() keeps each line for the tests to read notices back.
struct QuietPlatform final : host::HostPlatform {
  bool isFullscreen() const override { return false; }
  void setFullscreen(bool) override {}
  void setSoundLevel(int) override {}
  void showAs(host::Scaling, host::Look) override {}
  std::string saveScreenshot(const host::Image&) override { return ""; }
  void storeSettings(const host::Settings&, const host::SettingSet&) override {}
  void log(const std::string& line) override { said.push_back(line); }
  void redraw() override {}
  std::vector<std::string> said;
};

// Members are built in the order declared, so settings and platform must stay above the controller
// that is handed them.
struct Controlled {
  host::Settings settings;
  QuietPlatform platform;
  host::HostController controller{settings, platform};
  // Each key pressed and let go; whether every press was the host's.
  bool press(const std::vector<uint8_t>& keys) {
    bool all = true;
    for (uint8_t usage : keys) {
      // The call stands left of && so that every key is still pressed after one was refused; the
      // other way round, the first false would skip the rest. The release's answer is not counted.
      all = controller.key(usage, true, false, false) && all;
      controller.key(usage, false, false, false);
    }
    return all;
  }
};

// The speed flag follows what a press did, not where the speed ends: 4 then 1 finishes at the
// starting 1x and still counts as a change, while Space then 1 only lifts the pause and does not.
TEST(ReplayPace, EachKeyLeavesThePaceItNames) {
  struct Case {
    const char* name;
    std::vector<uint8_t> keys;
    bool paused;
    int speed;
    bool speedChanged;
    std::string notice;
  };
  const Case cases[] = {
      {"Space pauses", {space}, true, 1, false, "replay paused"},
      {"Space again goes on", {space, space}, false, 1, false, "replay at 1x"},
      {"P pauses as Space does", {keyP}, true, 1, false, "replay paused"},
      {"4 runs four times faster", {digit4}, false, 4, true, "replay at 4x"},
      {"the keypad's 4 as well", {keypad4}, false, 4, true, "replay at 4x"},
      {"a speed chosen while paused goes on at it",
       {space, digit2},
       false,
       2,
       true,
       "replay at 2x"},
      {"1 while paused goes on at the speed it had",
       {space, digit1},
       false,
       1,
       false,
       "replay at 1x"},
      {"back to 1x after 4x", {digit4, digit1}, false, 1, true, "replay at 1x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh controller for each case, so no pause, speed or notice carries over from the one
    // before.
    Controlled host;
    host.controller.watchReplay(1);
    EXPECT_TRUE(host.press(c.keys)) << "a replay's key reached the game";
    const host::ReplayPace* pace = host.controller.replayPace();
    ASSERT_NE(pace, nullptr);
    EXPECT_EQ(pace->paused(), c.paused);
    EXPECT_EQ(pace->speed(), c.speed);
    EXPECT_EQ(host.controller.replayPace()->takeSpeedChange(), c.speedChanged);
    EXPECT_FALSE(pace->endAsked());
    // Stops here when nothing was logged, since back() on an empty vector is undefined.
    ASSERT_FALSE(host.platform.said.empty());
    EXPECT_EQ(host.platform.said.back(), "caza: " + c.notice);
  }
}

TEST(ReplayPace, EscEndsItPausedOrNotAndAnAutoRepeatChangesNothing) {
  Controlled host;
  host.controller.watchReplay(8);
  EXPECT_TRUE(host.controller.key(space, true, false, false));
  // No release comes between the two calls. Were the repeat taken as a second press, it would lift
  // the pause, as Space twice does above.
  EXPECT_TRUE(host.controller.key(space, true, true, false));  // its auto-repeat
  EXPECT_TRUE(host.controller.replayPaused());
  EXPECT_EQ(host.controller.replayPace()->speed(), 8);  // --speed's, until a key chooses
  EXPECT_TRUE(host.press({escape}));
  EXPECT_TRUE(host.controller.replayEndAsked());
}

TEST(ReplayPace, TheKeysAreTheGamesWithoutAReplayAndTheOptionsWhileTheyAreOpen) {
  Controlled playing;
  EXPECT_FALSE(playing.press({space}));
  EXPECT_FALSE(playing.press({digit4}));
  EXPECT_EQ(playing.controller.replayPace(), nullptr);

  Controlled watching;
  watching.controller.watchReplay(1);
  EXPECT_FALSE(watching.press({keyQ})) << "a key of no use to the replay is left to the backend";
  watching.press({f10});
  ASSERT_TRUE(watching.controller.optionsOpen());
  watching.press({space, escape});  // the options' choose, and back: they close
  EXPECT_FALSE(watching.controller.optionsOpen());
  // Had Space and Esc also reached the replay, it would now be paused and asked to end.
  EXPECT_FALSE(watching.controller.replayPaused());
  EXPECT_FALSE(watching.controller.replayEndAsked());
}

}  // namespace
