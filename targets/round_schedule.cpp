// SPDX-License-Identifier: GPL-3.0-or-later
// The round schedule: which targets take part in each round, and the order of their updates.
#include <algorithm>
#include <array>
#include <vector>

#include "targets/targets.h"

namespace game {
namespace {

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

}  // namespace

void runRoundSchedule(Game& game) {
  const int round = std::clamp<int>(game.championship.roundNumber, 1, 5);
  for (Update u : roundSchedule[static_cast<size_t>(round - 1)]) run(game, u);
}

}  // namespace game
