// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The pad through the mapping every pad source feeds: the game run with a backend that
// moves the pad's buttons at given units, the keys coming from the screen in progress.
#include "host/present/pad_mapping.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/screens.h"
#include "host/entry/screen_pad_keys.h"
#include "host/machine/line_input.h"
#include "host/machine/machine.h"

namespace {

using host::PadButton;

struct PadMove {
  uint64_t unit;
  PadButton button;
  bool pressed;
};

// No picture, no sound: the pad's moves at their units, and the end at `endUnit`.
class PadPlayer : public host::Backend {
 public:
  PadPlayer(host::PadMapping& mapping, std::vector<PadMove> moves, uint64_t endUnit)
      : mapping_(mapping), moves_(std::move(moves)), endUnit_(endUnit) {}

  void idle(host::Machine& m) override {
    for (; next_ < moves_.size() && moves_[next_].unit <= m.unit(); ++next_) {
      mapping_.button(moves_[next_].button, moves_[next_].pressed, m.keyboard);
    }
    if (m.unit() >= endUnit_) {
      timedOut = true;
      m.requestQuit();
    }
  }
  void presentNow(host::Machine&) override {}
  void speakerChanged(uint64_t, uint16_t) override {}

  bool timedOut = false;

 private:
  host::PadMapping& mapping_;
  std::vector<PadMove> moves_;
  size_t next_ = 0;
  uint64_t endUnit_;
};

class PadInTheGame : public ::testing::Test {
 protected:
  // Runs the screens on a fresh machine with the pad's keys following them; the screen the
  // run ended in.
  std::string play(std::vector<PadMove> moves, uint64_t endUnit) {
    m_ = std::make_unique<host::Machine>();
    m_->setDataDirectory(CAZA_BUILD_DIR);
    if (game::loadDataFiles(*m_)) return "no data files";
    game::Game g(*m_);
    backend_.emplace(mapping_, std::move(moves), endUnit);
    m_->setBackend(&*backend_);
    game::ScreenHooks hooks;
    hooks.screenBegins = [this](game::Game& game, game::Screen screen) {
      mapping_.setKeys(entry::padKeysFor(game, screen));
    };
    game::runGame(g, hooks);
    return std::string(g.screen);
  }

  std::unique_ptr<host::Machine> m_;
  host::PadMapping mapping_;
  std::optional<PadPlayer> backend_;
};

// Each face button picks a line of the main menu, as its digit would.
TEST_F(PadInTheGame, TheMenuButtonsPickTheMenuLines) {
  struct Case {
    PadButton button;
    const char* screen;
  };
  const Case cases[] = {
      {PadButton::south, "roundLoop"},
      {PadButton::west, "redefineKeys"},
      {PadButton::north, "showInstructions"},
      {PadButton::east, "showRecordTable"},
      {PadButton::up, "mainMenu"},  // the control keys pick nothing
  };
  for (const Case& c : cases) {
    mapping_ = {};
    const std::string screen = play({{0, c.button, true}, {16, c.button, false}}, 600);
    EXPECT_EQ(screen, c.screen) << int(c.button);
  }
}

TEST_F(PadInTheGame, BackHeldInARoundEndsTheProgram) {
  play({{0, PadButton::south, true}, {16, PadButton::south, false}, {200, PadButton::back, true}},
       32 * 400);
  EXPECT_FALSE(backend_->timedOut) << "the program is still running";
}

TEST_F(PadInTheGame, DuringAReplayThePadPressesNothing) {
  mapping_.setIgnored(true);
  EXPECT_EQ(play({{0, PadButton::south, true}, {16, PadButton::south, false}}, 600), "mainMenu");
}

// Without the game's handler (a line being typed) the south button is Enter too, so a
// player with a pad alone gets past the name entry.
TEST_F(PadInTheGame, SouthEndsALineBeingTyped) {
  host::Machine m;
  mapping_.setKeys({.south = 57});
  backend_.emplace(mapping_, std::vector<PadMove>{{5, PadButton::south, true}}, 100);
  m.setBackend(&*backend_);
  EXPECT_EQ(host::readLine(m, "?"), "");
  EXPECT_LT(m.unit(), 100u);
}

bool down(const host::Machine& m, uint8_t scanCode) {
  return m.bank.byte(static_cast<uint16_t>(host::Keyboard::keyDownTable + scanCode)) != 0;
}

// The d-pad and the stick press the same key: it stays down until both have let go.
TEST(PadMapping, AKeyHeldByTwoInputsIsReleasedWithTheLast) {
  host::Machine m;
  m.keyboard.setVector(host::Keyboard::gameHandler);
  host::PadMapping pad;
  pad.setKeys({.up = 72, .left = 75});
  pad.button(PadButton::up, true, m.keyboard);
  pad.axis(host::PadAxis::y, -30000, m.keyboard);
  pad.button(PadButton::up, false, m.keyboard);
  EXPECT_TRUE(down(m, 72)) << "the stick still holds it";
  pad.axis(host::PadAxis::y, -12000, m.keyboard);  // back a little: still held
  EXPECT_TRUE(down(m, 72));
  pad.axis(host::PadAxis::y, 0, m.keyboard);
  EXPECT_FALSE(down(m, 72));

  pad.button(PadButton::left, true, m.keyboard);
  pad.axis(host::PadAxis::x, -30000, m.keyboard);
  pad.releaseAll(m.keyboard);  // the pad pulled out
  EXPECT_FALSE(down(m, 75));
}

// Guide is the host's; while the options are open every press is theirs (the stick's as the
// d-pad's), and a key held from before still lets go.
TEST(PadMapping, GuideAndEveryPressInTheOptionsAreTheHosts) {
  host::Machine m;
  m.keyboard.setVector(host::Keyboard::gameHandler);
  host::PadMapping pad;
  std::vector<PadButton> told;
  pad.setHost([&told](PadButton b) { told.push_back(b); });
  pad.setKeys({.up = 72, .south = 57});
  pad.button(PadButton::south, true, m.keyboard);
  pad.button(PadButton::guide, true, m.keyboard);
  pad.setInMenu(true);
  pad.button(PadButton::guide, false, m.keyboard);
  pad.button(PadButton::up, true, m.keyboard);
  pad.axis(host::PadAxis::y, 30000, m.keyboard);
  EXPECT_FALSE(down(m, 72)) << "up pressed in the options";
  pad.button(PadButton::south, false, m.keyboard);
  EXPECT_FALSE(down(m, 57)) << "the fire held from before let go of";
  pad.setInMenu(false);
  pad.button(PadButton::up, false, m.keyboard);  // pressed in the options: nothing to let go
  pad.button(PadButton::up, true, m.keyboard);
  EXPECT_TRUE(down(m, 72)) << "the game's again";
  EXPECT_EQ(told, (std::vector<PadButton>{PadButton::guide, PadButton::up, PadButton::down}));
}

}  // namespace
