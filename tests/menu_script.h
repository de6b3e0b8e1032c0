// SPDX-License-Identifier: GPL-3.0-or-later
// Scripts for the menu and the screens it leads to, written in ticks; the builder keeps
// the unit each line falls at, so that a test names a moment instead of working it out.
#pragma once

#include "tests/script_builder.h"

namespace testing_support {

class MenuScript : public ScriptBuilder<MenuScript> {
 public:
  // On to the next tick boundary, after a look taken inside a tick.
  MenuScript& restOfTick() {
    const long into = now() % host::unitsPerTick;
    return into == 0 ? *this : units(host::unitsPerTick - into);
  }
};

}  // namespace testing_support
