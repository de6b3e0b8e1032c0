// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/desktop/catch_up.h"

namespace desktop {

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
  if (live_now_) {
    live_.idle(machine);
    return;
  }
  player_.runDueActions(machine);
  if (actions_->keptRead() && machine.unit() >= actions_->resumeUnit()) {
    live_now_ = true;
    caughtUp_(machine);
  }
}

}  // namespace desktop
