// SPDX-License-Identifier: GPL-3.0-or-later
// What names a championship, whichever recording holds it: the header lines that decide
// the game and every key event and typed character the replay fed the game up to the unit
// at which its record step ended (the name typed into the table among them), each at its
// unit, hashed with SHA-256. A session sent after each of its championships holds the
// earlier ones again: the same names, so the hall ranks each once. Comments, snapshots,
// checks and how the script wrote its keys and waits (`at`, `units`, `tap`, `type`, a key's
// name or its scan code) change nothing of the game, and nothing of the name.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "frame/screens.h"
#include "host/machine/machine.h"
#include "host/script/script.h"

namespace hall {

class ChampionshipIdentity {
 public:
  explicit ChampionshipIdentity(const host::RecordingHeader& header);
  ~ChampionshipIdentity();
  // The keyboard holds this object's address: it stays where it was made.
  ChampionshipIdentity(const ChampionshipIdentity&) = delete;
  ChampionshipIdentity& operator=(const ChampionshipIdentity&) = delete;

  // Takes every event of `machine`'s keyboard from now on, until this object goes.
  void listen(host::Machine& machine);
  // Adds to `hooks`, after what they do already, the naming of each championship as its
  // record step ends: the events of that unit have all come by then.
  void watch(game::ScreenHooks& hooks);
  // 64 lowercase hexadecimal digits for each championship ended so far, in the order they
  // were played: the order of ChampionshipWatch::entries().
  const std::vector<std::string>& names() const { return names_; }

 private:
  void add(uint64_t unit, const std::string& line);

  host::Machine* machine_ = nullptr;
  std::string text_;
  uint64_t lastUnit_ = 0;
  std::vector<std::string> names_;
};

}  // namespace hall
