// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/entry/screen_pad_keys.h"

#include "host/machine/scan_codes.h"

namespace entry {

// Builds the pad's keys from the player's chosen controls, then swaps the face buttons to digits 1
// to 4 in the main menu, where directions, start and back stay as they were.
host::PadKeys padKeysFor(const game::Game& game, game::Screen screen) {
  const auto key = [&game](int k) {
    // The controls hold addresses inside a key table, so the offset from its base is the key's
    // code: base + 30 gives 30.
    return static_cast<uint8_t>(game.controls.keyAddresses[k] - game.controls.keyTableBase);
  };
  host::PadKeys pad{.up = key(game::keyUp),
                    .down = key(game::keyDown),
                    .left = key(game::keyLeft),
                    .right = key(game::keyRight),
                    .south = key(game::keyFire),
                    .start = key(game::keyPause),
                    .back = host::scan_code::escape};
  if (screen == game::Screen::MainMenu) {
    using host::scan_code::digit;
    pad.south = digit(1);  // EMPEZAR A JUGAR
    pad.west = digit(2);   // REDEFINIR TECLAS
    pad.north = digit(3);  // INSTRUCCIONES
    pad.east = digit(4);   // TABLA DE RECORDS
  }
  return pad;
}

}  // namespace entry
