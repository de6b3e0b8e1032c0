// SPDX-License-Identifier: GPL-3.0-or-later
// Scripts that start a round from the program's first moment, with pass-exact timing.
//
// "1" held from the start makes the menu's first click the only queued entry, so the
// championship begins at unit 2 and pass k of the round runs at unit 32 (k - 1) (k >= 2).
// A key pressed before a pass's unit is seen by it; a snapshot 8 units after it shows the
// state that pass left.
#pragma once

#include "tests/script_builder.h"

namespace testing_support {

class RoundScript : public ScriptBuilder<RoundScript> {
 public:
  RoundScript() { down("1").units(host::unitsPerTick / 2).up("1"); }

  // Moves to just before pass k (8 units earlier), or just after it (8 units later).
  RoundScript& beforePass(int k) { return to(unitOfPass(k) - 8); }
  RoundScript& afterPass(int k) { return to(unitOfPass(k) + 8); }

  static long unitOfPass(int k) { return k <= 1 ? 2 : long{host::unitsPerTick} * (k - 1); }
};

}  // namespace testing_support
