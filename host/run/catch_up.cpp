// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/run/catch_up.h"

namespace run {

std::optional<host::ScriptAction> ResumedActions::next() {
  if (!keptRead_) {
    std::optional<host::ScriptAction> a = kept_->next();
    // The kept recording's end is where the game goes on, not where it ends.
    if (a && a->kind != host::ScriptAction::Kind::Quit) return a;
    keptRead_ = true;
    if (a) resumeUnit_ = a->unit;
  }
  std::optional<host::ScriptAction> a = then_ ? then_() : std::nullopt;
  if (a) a->unit += resumeUnit_;
  return a;
}

void CatchUp::idle(host::Machine& machine) {
  if (liveNow_) {
    live_.idle(machine);
    return;
  }
  player_.runDueActions(machine);
  if (meanwhile_) meanwhile_->idle(machine);
  if (actions_->keptRead() && machine.unit() >= actions_->resumeUnit()) {
    liveNow_ = true;
    caughtUp_(machine);
  }
}

}  // namespace run
