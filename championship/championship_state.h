// The championship's state, from its start to its end.
#pragma once

#include <cstdint>

namespace game {

struct Championship {
  int16_t roundNumber = 1;  // the round being played, or just ended
  int16_t championshipScore = 0;
};

}  // namespace game
