// SPDX-License-Identifier: GPL-3.0-or-later
// A player for whole championships in tests: it watches the game's state every unit and
// presses the keys a good hunter would, chasing the target it can reach soonest and
// firing only when the shot will hit. Every key event it makes is recorded as a script,
// so the same championship can be played again by the real program, headless.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "frame/game.h"

namespace testing_support {

class HunterBot : public host::Backend {
 public:
  explicit HunterBot(const game::Game& game, std::string name)
      : game_(game), name_(std::move(name)) {}

  void idle(host::Machine& machine) override;
  void presentNow(host::Machine&) override {}
  void speakerChanged(uint64_t, uint16_t) override {}

  // The script of everything it pressed, with the units between.
  std::string script() const { return script_; }
  bool done() const { return done_; }

 private:
  void press(host::Machine& m, const std::string& key, bool down);
  void playPass(host::Machine& m);
  void tapNow(host::Machine& m, const std::string& key);

  const game::Game& game_;
  std::string name_;
  std::string script_;
  uint64_t lastEventUnit_ = 0;
  std::vector<std::string> held_;
  uint64_t nextTapUnit_ = 0;
  bool typed_ = false;
  size_t typedKeys_ = 0;
  bool done_ = false;
  int roundsSeen_ = 0;
};

}  // namespace testing_support
