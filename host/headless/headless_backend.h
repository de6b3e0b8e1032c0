// SPDX-License-Identifier: GPL-3.0-or-later
// The headless backend: no window and no sleeping. Key events come from a script at exact
// virtual times; snapshots go to an output folder; the speaker can be streamed to a WAV.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/headless/state_json.h"
#include "host/machine/machine.h"
#include "host/machine/state_hash.h"
#include "host/script/script.h"
#include "host/script/script_player.h"

namespace host {

class HeadlessBackend : public Backend {
 public:
  // The script's actions, one at a time, in time order; nothing once it has ended.
  using ActionFeed = ScriptPlayer::ActionFeed;

  HeadlessBackend(Script script, std::filesystem::path outDir);
  HeadlessBackend(ActionFeed feed, std::filesystem::path outDir);
  ~HeadlessBackend() override;
  // The player's snapshots write into this backend's folder: it stays where it was made.
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  // What snapshots write as the program's state; without it they hold the display's alone.
  void setStateFields(StateFields stateFields) { stateFields_ = std::move(stateFields); }
  // What `check` compares the state hash against; without it checks are skipped.
  void setStateProbe(StateProbe probe) { player_.setStateProbe(std::move(probe)); }
  // From now on the speaker's sound goes to `file` as it is made, from unit 0 on; throws
  // std::runtime_error naming the file if it cannot be created. Without it the speaker is
  // not heard at all.
  void streamWav(const std::filesystem::path& file);
  // The sound up to `endUnit` written and the WAV closed. Returns false if the sound was
  // cut at the format's 4 GB limit (about 12.4 hours): the file holds what came before.
  bool finishWav(uint64_t endUnit);
  // The run failed: the WAV begun is removed (a device named as the file is left alone).
  void discardWav();

  void idle(Machine& machine) override;
  // Snapshots show the screen as it is when they are taken; there is nothing to present.
  void presentNow(Machine&) override {}
  void speakerChanged(uint64_t unit, uint16_t divisor) override;

  // The script's actions due by now. A check that does not hold writes the snapshot
  // "divergence" and throws ReplayDiverged.
  void runDueActions(Machine& machine) { player_.runDueActions(machine); }
  ScriptPlayer& player() { return player_; }

 private:
  std::filesystem::path outDir_;
  StateFields stateFields_;
  ScriptPlayer player_;
  // The WAV being written, if any: the synth's samples up to the speaker's latest change.
  struct WavStream;
  std::unique_ptr<WavStream> wav_;
};

// Writes the snapshot files NAME.png, NAME.txt, NAME.attr, NAME.vram (graphics mode) and
// NAME.json (the state from `stateFields`, if any, and the display's) into `dir`; with
// `stateOnly`, only NAME.json.
void writeSnapshot(const Machine& machine, const StateFields& stateFields,
                   const std::filesystem::path& dir, const std::string& name, bool stateOnly);

}  // namespace host
