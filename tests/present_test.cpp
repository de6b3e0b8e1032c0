// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// What the window and the page share of showing the game: the pace of real time and when a
// picture is shown and what is drawn over it, the keys that are the host's.
#include <gtest/gtest.h>

#include "host/machine/machine.h"
#include "host/machine/render.h"
#include "host/present/host_keys.h"
#include "host/present/pacer.h"
#include "host/present/picture.h"
#include "host/present/present_schedule.h"
#include "host/web/key_codes.h"

namespace {

using host::Pace;
using host::Pacer;
using host::unitSeconds;

TEST(Pacer, SleepsWhenAheadRunsOnWhenBehindAndRestartsAfterAStall) {
  Pacer pacer;
  EXPECT_TRUE(pacer.step(100, 10.0).restarted);  // the first step anchors unit 100 at 10 s

  struct Case {
    uint64_t unit;
    double now;
    bool sleep, onTime, restarted;
  };
  const Case cases[] = {
      {103, 10.0, false, true, false},                     // 3 units ahead: runs on
      {105, 10.0, true, true, false},                      // 5 units ahead: sleeps
      {100, 10.0 + 2 * unitSeconds, false, false, false},  // 2 units behind
      {100, 10.2, false, false, false},                    // behind, but not yet a stall
  };
  for (const Case& c : cases) {
    const Pace pace = pacer.step(c.unit, c.now);
    EXPECT_EQ(pace.sleep, c.sleep) << c.unit << " at " << c.now;
    EXPECT_EQ(pace.onTime, c.onTime) << c.unit << " at " << c.now;
    EXPECT_EQ(pace.restarted, c.restarted) << c.unit << " at " << c.now;
  }
  EXPECT_NEAR(pacer.step(105, 10.0).ahead, 5 * unitSeconds, 1e-12);

  // A quarter of a second behind and more: unit 100 is due now, the time lost is let go.
  const Pace stalled = pacer.step(100, 11.0);
  EXPECT_TRUE(stalled.restarted);
  EXPECT_EQ(stalled.ahead, 0);
  EXPECT_TRUE(pacer.step(110, 11.0).sleep);
}

TEST(Pacer, AFasterReplayMakesEachUnitShorter) {
  Pacer pacer(4.0);
  pacer.step(0, 0.0);
  EXPECT_NEAR(pacer.step(40, 0.0).ahead, 10 * unitSeconds, 1e-12);
  pacer.forget();
  EXPECT_TRUE(pacer.step(40, 5.0).restarted);
}

class Schedule : public ::testing::Test {
 protected:
  void SetUp() override {
    schedule_.startAt(0);
    schedule_.shown(0, display_);  // the opening picture
  }
  host::Display display_;
  host::PresentSchedule schedule_;
};

TEST_F(Schedule, AChangeIsShownAtOnceButNotTooOftenWhileBehind) {
  EXPECT_FALSE(schedule_.due(1, display_, true));
  display_.markChanged();
  EXPECT_TRUE(schedule_.due(1, display_, true));
  schedule_.shown(1, display_);
  display_.markChanged();
  EXPECT_FALSE(schedule_.due(3, display_, false));  // behind, shown two units ago
  EXPECT_TRUE(schedule_.due(5, display_, false));
}

TEST_F(Schedule, AFlashShownOnPurposeIsHeldForADisplayFrameThenReplaced) {
  schedule_.holdShown(20, display_);
  display_.markChanged();  // erased within the same step
  EXPECT_FALSE(schedule_.due(29, display_, true));
  EXPECT_TRUE(schedule_.due(30, display_, true));
  schedule_.shown(30, display_);
  EXPECT_FALSE(schedule_.due(31, display_, true));
  // What replaces it is drawn even when nothing changed since.
  schedule_.holdShown(40, display_);
  EXPECT_TRUE(schedule_.due(50, display_, true));
}

TEST_F(Schedule, BlinkingTextIsRedrawnWhenItsPhaseFlips) {
  const uint64_t flip = host::blinkHalfPeriodUnits;
  EXPECT_FALSE(schedule_.due(flip, display_, true));  // nothing blinks: nothing to redraw
  schedule_.shown(flip, display_);
  display_.setColor(16 + 7, 0);  // blinking white
  display_.print("A");
  schedule_.shown(flip + 1, display_);
  EXPECT_FALSE(schedule_.due(2 * flip - 1, display_, true));
  EXPECT_TRUE(schedule_.due(2 * flip, display_, true));
}

}  // namespace

// The page's names for the host's keys are the same keys, where the page's map knows them.
TEST(HostKeys, ThePagesNamesAreTheSameKeys) {
  for (const host::HostKey& key : host::hostKeys()) {
    const uint8_t usage = host::usageForKeyCode(key.pageCode);
    EXPECT_TRUE(usage == key.usage || usage == 0) << key.pageCode;
  }
}

// A notice up from unit 100 to 200: a white top-left pixel.
class TestNotice final : public host::Overlay {
 public:
  bool shows(uint64_t unit) const override { return unit >= 100 && unit < 200; }
  void drawOver(host::Image& picture, uint64_t unit) override {
    if (shows(unit)) picture.pixels[0] = 0xFFFFFF;
  }
};

TEST_F(Schedule, ANoticeIsDrawnOverThePictureNeverIntoTheScreen) {
  TestNotice notice;
  schedule_.setOverlay(&notice);
  EXPECT_FALSE(schedule_.due(99, display_, true));
  EXPECT_TRUE(schedule_.due(100, display_, true)) << "shown as the notice comes";
  schedule_.shown(100, display_);
  host::Image picture, plain;
  host::composePicture(display_, 100, notice, picture);
  host::renderScreen(display_, true, plain);
  EXPECT_EQ(picture.pixels[0], 0xFFFFFFu);
  EXPECT_NE(plain.pixels[0], 0xFFFFFFu) << "the screen itself is untouched";
  EXPECT_FALSE(schedule_.due(150, display_, true));
  EXPECT_TRUE(schedule_.due(200, display_, true)) << "and as it goes";
}
