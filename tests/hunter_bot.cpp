// SPDX-License-Identifier: GPL-3.0-or-later
// The test player: where each target will be, and the keys that bring the sight onto it.
#include "tests/hunter_bot.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "host/script/script.h"
#include "targets/targets.h"
#include "video/sprite_catalogue.h"

namespace testing_support {
namespace {

using game::sightStepCols;
using game::sightStepRows;

const video::SpriteInfo& sightBox = video::sprite(video::Sprite::Sight);

struct Box {
  int row, col, height, widthBytes;
};

Box boxAt(int row, int col, video::Sprite box) {
  return Box{row, col, video::sprite(box).height, video::sprite(box).byteWidth()};
}

// Where a target's box will be after `passes` more updates, if it is still flying.
std::optional<Box> ahead(const game::Plate& p, int direction, int passes) {
  if (p.row == game::idlePlateRow) return std::nullopt;
  int row = p.row, col = p.col;
  for (int i = 0; i < passes; ++i) {
    col += direction * p.hSpeed;
    if (direction > 0 ? col > game::plateFarCol : col < 0) return std::nullopt;
    const bool climbing = direction > 0 ? col < game::levelBandFirst : col > game::levelBandLast;
    const bool dropping = direction > 0 ? col > game::levelBandLast : col < game::levelBandFirst;
    if (climbing) row -= p.vSpeed;
    if (dropping) row += p.vSpeed;
    row = std::max(row, 0);
  }
  return boxAt(row, col, game::plateBox);
}

std::optional<Box> ahead(const game::Runner& r, int direction, int farLimit, int passes,
                         video::Sprite box) {
  if (r.state != 0 && r.state != 1) return std::nullopt;
  const int col = r.col + direction * r.speed * passes;
  if (direction > 0 ? col > farLimit : col < 0) return std::nullopt;
  return boxAt(r.row, col, box);
}

std::vector<Box> targetsAhead(const game::Game& g, int passes) {
  std::vector<Box> out;
  const auto& t = g.targets;
  auto add = [&](std::optional<Box> b) {
    if (b) out.push_back(*b);
  };
  add(ahead(t.rabbitFromLeft, +1, game::rabbitFarCol, passes, game::rabbitBox));
  add(ahead(t.rabbitFromRight, -1, game::rabbitFarCol, passes, game::rabbitBox));
  add(ahead(t.duckFromLeft, +1, game::duckFarCol, passes, game::duckBox));
  add(ahead(t.duckFromRight, -1, game::duckFarCol, passes, game::duckBox));
  add(ahead(t.plateFromLeft, +1, passes));
  add(ahead(t.plateFromRight, -1, passes));
  return out;
}

bool covers(int sightRow, int sightCol, const Box& b) {
  const int d = sightRow - b.row, e = sightCol - b.col;
  return (d < 0 ? -d < sightBox.height : d < b.height) &&
         (e < 0 ? -e < sightBox.byteWidth() : e < b.widthBytes);
}

int clampRow(int row) {
  return std::clamp(row, 0, int{game::sightLowestRow});
}
int clampCol(int col) {
  return std::clamp(col, 0, int{game::sightRightmostCol});
}

// How far the sight can travel in `passes` passes of held keys, from speed `speed`.
int reach(int passes, int speed, int step) {
  return passes <= 0 ? 0 : step * (speed + 2 * (passes - 1));
}

int towards(int from, int to, int step, int speed) {
  const int d = to - from;
  if (std::abs(d) < step) return 0;
  if (std::abs(d) < step * speed && speed > 1)
    return std::abs(d) >= step * 2 ? (d > 0 ? 1 : -1) : 0;
  return d > 0 ? 1 : -1;
}

}  // namespace

void HunterBot::press(host::Machine& m, const std::string& key, bool down) {
  const bool isHeld = std::find(held_.begin(), held_.end(), key) != held_.end();
  if (down == isHeld) return;
  if (down) {
    held_.push_back(key);
  } else {
    held_.erase(std::find(held_.begin(), held_.end(), key));
  }
  const uint8_t code = host::scanCodeForKey(key);
  const uint16_t typed = key.size() == 1 ? static_cast<uint16_t>(key[0]) : key == "enter" ? 13 : 0;
  m.keyboard.scanCodeEvent(code, down, down ? typed : 0);
  if (m.unit() > lastEventUnit_)
    script_ += "units " + std::to_string(m.unit() - lastEventUnit_) + "\n";
  lastEventUnit_ = m.unit();
  script_ += (down ? "down " : "up ") + key + "\n";
}

void HunterBot::tapNow(host::Machine& m, const std::string& key) {
  if (m.unit() < nextTapUnit_) return;
  const bool isHeld = std::find(held_.begin(), held_.end(), key) != held_.end();
  press(m, key, !isHeld);
  nextTapUnit_ = m.unit() + 8 * host::unitsPerTick;
}

void HunterBot::playPass(host::Machine& m) {
  const game::Sight& s = game_.sight;
  int dy = 0, dx = 0;
  bool fire = false;
  // A shot now must meet a target where the coming pass will put it.
  if (s.shotCooldown == 0) {
    const auto next = targetsAhead(game_, 1);
    for (int my : {0, -1, 1}) {
      for (int mx : {0, -1, 1}) {
        const int row = clampRow(s.sightRow + my * sightStepRows * s.sightSpeed);
        const int col = clampCol(s.sightCol + mx * sightStepCols * s.sightSpeed);
        for (const Box& b : next) {
          if (!fire && covers(row, col, b)) {
            fire = true;
            dy = my;
            dx = mx;
          }
        }
      }
    }
  }
  if (!fire) {
    // Chase the target that can be reached soonest (and before the next shot is ready).
    const int ready = std::max<int>(1, s.shotCooldown);
    for (int t = ready; t < 40 && dy == 0 && dx == 0; ++t) {
      for (const Box& b : targetsAhead(game_, t)) {
        // The sight centred on the box, on the grid of its steps.
        const int wantRow =
            clampRow(b.row + b.height / 2 - sightBox.height / 2) / sightStepRows * sightStepRows;
        const int wantCol = clampCol(b.col + b.widthBytes / 2 - sightBox.byteWidth() / 2) /
                            sightStepCols * sightStepCols;
        if (std::abs(wantRow - s.sightRow) >
                reach(t, s.sightSpeed, sightStepRows) + sightStepRows ||
            std::abs(wantCol - s.sightCol) >
                reach(t, s.sightSpeed, sightStepCols) + sightStepCols) {
          continue;
        }
        dy = towards(s.sightRow, wantRow, sightStepRows, s.sightSpeed);
        dx = towards(s.sightCol, wantCol, sightStepCols, s.sightSpeed);
        break;
      }
    }
  }
  press(m, "q", dy < 0);
  press(m, "a", dy > 0);
  press(m, "o", dx < 0);
  press(m, "p", dx > 0);
  press(m, "space", fire);
}

void HunterBot::idle(host::Machine& m) {
  const std::string_view screen = game_.screen;
  if (done_) return;
  if (screen == "mainMenu") {
    if (roundsSeen_ == 0) {
      press(m, "1", true);
    } else {
      // Back from the championship: show the table, then stop.
      for (const std::string& k : std::vector<std::string>(held_)) press(m, k, false);
      press(m, "4", true);
      done_ = true;
    }
    return;
  }
  if (screen == "roundLoop") {
    press(m, "1", false);
    roundsSeen_ = std::max<int>(roundsSeen_, game_.championship.roundNumber);
    // The pass runs right after the tick boundary: the keys for it are set there.
    if (m.unit() % host::unitsPerTick == 0) playPass(m);
    return;
  }
  if (screen == "judgeRound" || (screen == "recordEntry" && typed_)) {
    for (const char* k : {"q", "a", "o", "p", "enter"}) press(m, k, false);
    tapNow(m, "space");
    return;
  }
  if (screen == "recordEntry" && !m.keyboard.gameHandlerInstalled() && m.unit() >= nextTapUnit_) {
    // The name a key at a time, then Enter: each held a tick, a tick apart.
    if (!held_.empty()) {
      press(m, held_.back(), false);
    } else if (typedKeys_ < name_.size()) {
      press(m, std::string(1, name_[typedKeys_++]), true);
    } else {
      press(m, "enter", true);
      typed_ = true;
    }
    nextTapUnit_ = m.unit() + host::unitsPerTick;
  }
}

}  // namespace testing_support
