// SPDX-License-Identifier: GPL-3.0-or-later
// A script's actions played on a machine at their units: keys pressed and released, text
// typed, state checks compared, the end as a quit. Nothing here writes a file: snapshots go
// to whoever plays the script (the headless backend writes them; the page has none).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "host/machine/machine.h"
#include "host/machine/state_hash.h"
#include "host/script/script.h"

namespace host {

// A recording's check that did not hold: the replay stops here.
struct ReplayDiverged {
  int line = 0;
  uint64_t unit = 0;
  std::string screen;
  uint64_t recorded = 0;
  uint64_t replayed = 0;
};

class ScriptPlayer {
 public:
  // The script's actions, one at a time, in time order; nothing once it has ended.
  using ActionFeed = std::function<std::optional<ScriptAction>()>;
  // Takes the snapshot NAME of the machine; `stateOnly` for a `state` line.
  using Snapshot = std::function<void(Machine&, const std::string& name, bool stateOnly)>;

  explicit ScriptPlayer(ActionFeed feed) : feed_(std::move(feed)), next_(feed_()) {}

  // What `check` compares the state hash against; without it checks are skipped.
  void setStateProbe(StateProbe probe) { probe_ = std::move(probe); }
  // Where `snap` and `state` go, and the snapshot "divergence" of a check that fails;
  // without it they are skipped.
  void setSnapshot(Snapshot snapshot) { snapshot_ = std::move(snapshot); }

  // The script's actions due by now. A check that does not hold takes the snapshot
  // "divergence" and throws ReplayDiverged.
  void runDueActions(Machine& machine);

  // Whether the script has come to its end, or to a `quit`.
  bool ended() const { return ended_; }
  // The checks compared so far, every one of which held.
  int checksHeld() const { return checksHeld_; }

 private:
  void check(Machine& machine, const ScriptAction& a);

  ActionFeed feed_;
  std::optional<ScriptAction> next_;
  StateProbe probe_;
  Snapshot snapshot_;
  int checksHeld_ = 0;
  bool ended_ = false;
};

}  // namespace host
