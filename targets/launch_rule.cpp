// SPDX-License-Identifier: GPL-3.0-or-later
// The launch rule: an idle target is launched with chance 0.04 a pass.
#include "targets/targets.h"

namespace game {
namespace {

constexpr double launchThreshold = 0.96;

}  // namespace

bool launchRule(Game& game) {
  if (game.clock.clockSeconds == 0) return false;
  return game.random() > launchThreshold;
}

}  // namespace game
