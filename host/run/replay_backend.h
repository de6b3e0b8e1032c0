// SPDX-License-Identifier: GPL-3.0-or-later
// A recording replayed in a window or a page: the script's actions at their units, then
// the backend's own work (pictures, sound, real-time pace). The window's keyboard stays
// out of the game (SdlOptions::replay).
#pragma once

#include "host/machine/machine.h"
#include "host/script/script_player.h"

namespace host {

class ReplayBackend : public Backend {
 public:
  ReplayBackend(ScriptPlayer& player, Backend& window) : player_(player), window_(window) {}

  void idle(Machine& machine) override {
    player_.runDueActions(machine);
    window_.idle(machine);
  }
  void presentNow(Machine& machine) override { window_.presentNow(machine); }
  void speakerChanged(uint64_t unit, uint16_t divisor) override {
    window_.speakerChanged(unit, divisor);
  }

 private:
  ScriptPlayer& player_;
  Backend& window_;
};

}  // namespace host
