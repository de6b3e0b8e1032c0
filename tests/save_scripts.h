// SPDX-License-Identifier: GPL-3.0-or-later
// Scripts that make the game save: a championship ended with a new record, from the main
// menu back to it.
#pragma once

#include <string>

#include "tests/script_builder.h"

namespace testing_support {

class SaveScript : public ScriptBuilder<SaveScript> {
 public:
  // How far the record goes: its name typed, then entered (the end screen waits for the
  // key that inserts it), then inserted, back in the menu.
  enum class Until { nameTyped, nameEntered, inserted };

  // A championship from the menu, fire held all along, and `name` typed for the record.
  SaveScript& championship(const std::string& name, Until until = Until::inserted) {
    down("1").units(host::unitsPerTick / 2).up("1").units(host::unitsPerTick / 2);
    down("space").units(long{host::unitsPerTick} * 1700).up("space");
    wait(120).tap("space").wait(20).type(name).wait(3);
    if (until == Until::nameTyped) return *this;
    tap("enter").wait(5);
    if (until == Until::inserted) tap("space").wait(40);
    return *this;
  }
};

}  // namespace testing_support
