#include <array>
#include <vector>

#include "round/round.h"
#include "targets/targets.h"

namespace game {
namespace {

constexpr double launchThreshold = 0.96;
constexpr int16_t sightHeightRows = 16;
constexpr int16_t sightWidthBytes = 4;
constexpr int16_t shotPassCooldown = 5;
constexpr int16_t afterHitCooldown = 4;

enum class Update : uint8_t {
  RabbitFromLeft,
  RabbitFromRight,
  DuckFromLeft,
  DuckFromRight,
  PlateFromLeft,
  PlateFromRight,
  Fragments,
};

// Which targets take part in each round, in the order they are updated (and so the order
// that decides which one a shot hits when the sight covers several).
const std::array<std::vector<Update>, 5> roundSchedule{{
    {Update::PlateFromLeft, Update::PlateFromRight, Update::Fragments},
    {Update::RabbitFromLeft, Update::PlateFromLeft, Update::PlateFromRight, Update::Fragments},
    {Update::RabbitFromRight, Update::DuckFromLeft, Update::PlateFromLeft, Update::PlateFromRight,
     Update::Fragments},
    {Update::RabbitFromLeft, Update::RabbitFromRight, Update::DuckFromRight, Update::PlateFromLeft,
     Update::PlateFromRight, Update::Fragments},
    {Update::RabbitFromLeft, Update::RabbitFromRight, Update::DuckFromLeft, Update::DuckFromRight,
     Update::PlateFromLeft, Update::PlateFromRight, Update::Fragments},
}};

void run(Game& game, Update u) {
  switch (u) {
    case Update::RabbitFromLeft:
      updateRabbit(game, Side::FromLeft);
      break;
    case Update::RabbitFromRight:
      updateRabbit(game, Side::FromRight);
      break;
    case Update::DuckFromLeft:
      updateDuck(game, Side::FromLeft);
      break;
    case Update::DuckFromRight:
      updateDuck(game, Side::FromRight);
      break;
    case Update::PlateFromLeft:
      updatePlate(game, Side::FromLeft);
      break;
    case Update::PlateFromRight:
      updatePlate(game, Side::FromRight);
      break;
    case Update::Fragments:
      updateFragments(game);
      break;
  }
}

// Whether two spans overlap, the first starting `offset` after the second: true when they
// share at least one row (or byte column).
bool overlaps(int offset, int firstLength, int secondLength) {
  return offset < 0 ? -offset < firstLength : offset < secondLength;
}

}  // namespace

void resetTargets(Game& game) {
  Targets& t = game.targets;
  for (Fragment& f : t.fragments) f.row = 0;
  for (Runner* r : {&t.rabbitFromLeft, &t.rabbitFromRight, &t.duckFromLeft, &t.duckFromRight}) {
    r->state = idleState;
  }
  t.plateFromLeft.row = idlePlateRow;
  t.plateFromRight.row = idlePlateRow;
}

void runRoundSchedule(Game& game) {
  const int round = std::clamp<int>(game.championship.roundNumber, 1, 5);
  for (Update u : roundSchedule[static_cast<size_t>(round - 1)]) run(game, u);
}

bool launchRule(Game& game) {
  if (game.clock.clockSeconds == 0) return false;
  return game.random() > launchThreshold;
}

bool hitTest(Game& game, int16_t row, int16_t col, int16_t heightRows, int16_t widthWords) {
  Sight& s = game.sight;
  if (s.shotCooldown < shotPassCooldown) return false;  // only in the pass of the shot
  const bool vertical = overlaps(s.sightRow - row, sightHeightRows, heightRows);
  const bool horizontal = overlaps(s.sightCol - col, sightWidthBytes, 2 * widthWords);
  if (!vertical || !horizontal) return false;
  s.shotCooldown = afterHitCooldown;  // one shot hits one target at most
  hitSound(game);
  return true;
}

bool allTargetsIdle(const Game& game) {
  const Targets& t = game.targets;
  for (const Runner* r :
       {&t.rabbitFromLeft, &t.rabbitFromRight, &t.duckFromLeft, &t.duckFromRight}) {
    if (r->state != idleState) return false;
  }
  for (const Fragment& f : t.fragments) {
    if (f.row != 0) return false;
  }
  return t.plateFromLeft.row == idlePlateRow && t.plateFromRight.row == idlePlateRow;
}

}  // namespace game
