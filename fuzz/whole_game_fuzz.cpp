// SPDX-License-Identifier: GPL-3.0-or-later
// Whole games from the fuzzer's key events: the program from its start-up, every screen
// reachable, until the input runs out. The state's invariants are checked at every pass.
#include <cstdio>
#include <cstdlib>

#include "frame/screens.h"
#include "fuzz/fuzz_input.h"
#include "fuzz/game_data.h"
#include "fuzz/random_keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  host::Machine machine;
  fuzzing::loadGameData(machine);
  game::Game game(machine);
  fuzzing::InputNumbers numbers(data, size);
  fuzzing::RandomKeys player(
      game, [&numbers] { return numbers.next(); },
      [](const std::string& rule) {
        std::fprintf(stderr, "invariant broken: %s\n", rule.c_str());
        std::abort();
      });
  machine.setBackend(&player);
  game::runGame(game);
  return 0;
}
