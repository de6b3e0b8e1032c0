// The headless backend: no window and no sleeping. Key events come from a script at exact
// virtual times; snapshots go to an output folder; the speaker can be written to a WAV.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/headless/script.h"
#include "host/headless/script_player.h"
#include "host/headless/state_json.h"
#include "host/machine.h"
#include "host/state_hash.h"

namespace host {

class HeadlessBackend : public Backend {
 public:
  // The script's actions, one at a time, in time order; nothing once it has ended.
  using ActionFeed = ScriptPlayer::ActionFeed;

  HeadlessBackend(Script script, std::filesystem::path outDir);
  HeadlessBackend(ActionFeed feed, std::filesystem::path outDir);
  // The player's snapshots write into this backend's folder: it stays where it was made.
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  // What snapshots write as the program's state; without it they hold the display's alone.
  void setStateFields(StateFields stateFields) { stateFields_ = std::move(stateFields); }
  // What `check` compares the state hash against; without it checks are skipped.
  void setStateProbe(StateProbe probe) { player_.setStateProbe(std::move(probe)); }
  // Whether the speaker's changes are kept for writeWav (by default they are).
  void setKeepSpeaker(bool keep) { keepSpeaker_ = keep; }

  void idle(Machine& machine) override;
  // Snapshots show the screen as it is when they are taken; there is nothing to present.
  void presentNow(Machine&) override {}
  void speakerChanged(uint64_t unit, uint16_t divisor) override;

  // The script's actions due by now. A check that does not hold writes the snapshot
  // "divergence" and throws ReplayDiverged.
  void runDueActions(Machine& machine) { player_.runDueActions(machine); }
  ScriptPlayer& player() { return player_; }

  // Everything the speaker did, rendered from unit 0 up to `endUnit`.
  void writeWav(const std::filesystem::path& file, uint64_t endUnit) const;

 private:
  std::filesystem::path outDir_;
  StateFields stateFields_;
  ScriptPlayer player_;
  bool keepSpeaker_ = true;
  struct SpeakerChange {
    uint64_t unit;
    uint16_t divisor;
  };
  std::vector<SpeakerChange> speaker_;
};

// Writes the snapshot files NAME.png, NAME.txt, NAME.attr, NAME.vram (graphics mode) and
// NAME.json (the state from `stateFields`, if any, and the display's) into `dir`; with
// `stateOnly`, only NAME.json.
void writeSnapshot(const Machine& machine, const StateFields& stateFields,
                   const std::filesystem::path& dir, const std::string& name, bool stateOnly);

}  // namespace host
