// SPDX-License-Identifier: GPL-3.0-or-later
// A script's actions at their units.
#include "host/script/script_player.h"

namespace host {

void ScriptPlayer::runDueActions(Machine& machine) {
  const uint64_t now = machine.unit();
  // Catches up on every action at or before the current unit, in the feed's order: with actions at
  // 5, 5 and 8 and the clock at 7, both fives play now and the 8 waits in next_.
  while (next_ && next_->unit <= now) {
    const ScriptAction a = std::move(*next_);
    // Fetched before the action is played, so next_ has already moved on when a failed check
    // throws or a quit returns early.
    next_ = feed_();
    switch (a.kind) {
      case ScriptAction::Kind::KeyDown:
        machine.keyboard.scanCodeEvent(a.scanCode, true, a.typed);
        break;
      case ScriptAction::Kind::KeyUp:
        machine.keyboard.scanCodeEvent(a.scanCode, false);
        break;
      case ScriptAction::Kind::UsageDown:
      case ScriptAction::Kind::UsageUp:
        machine.keyboard.usageEvent(a.scanCode, a.kind == ScriptAction::Kind::UsageDown);
        break;
      case ScriptAction::Kind::Typed:
        machine.keyboard.typedEvent(a.typed);
        break;
      case ScriptAction::Kind::Snap:
      case ScriptAction::Kind::State:
        if (snapshot_) snapshot_(machine, a.name, a.kind == ScriptAction::Kind::State);
        break;
      case ScriptAction::Kind::Check:
        check(machine, a);
        break;
      case ScriptAction::Kind::Quit:
        ended_ = true;
        machine.requestQuit();
        return;
    }
  }
}

void ScriptPlayer::check(Machine& machine, const ScriptAction& a) {
  // Without a probe the check is passed over and does not count in checksHeld_.
  if (!probe_.hash) return;
  const uint64_t replayed = probe_.hash();
  if (replayed == a.hash) {
    ++checksHeld_;
    return;
  }
  // The snapshot has to come before the throw, which leaves runDueActions at once.
  if (snapshot_) snapshot_(machine, "divergence", false);
  throw ReplayDiverged{a.line, machine.unit(), probe_.screen ? probe_.screen() : "", a.hash,
                       replayed};
}

}  // namespace host
