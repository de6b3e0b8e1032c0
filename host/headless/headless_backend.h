// The headless backend: no window and no sleeping. Key events come from a script at exact
// virtual times; snapshots go to an output folder; the speaker can be written to a WAV.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "host/headless/script.h"
#include "host/headless/state_json.h"
#include "host/machine.h"

namespace host {

class HeadlessBackend : public Backend {
 public:
  HeadlessBackend(Script script, std::filesystem::path outDir);

  // What snapshots write as the program's state; without it they hold the display's alone.
  void setStateFields(StateFields stateFields) { stateFields_ = std::move(stateFields); }

  void idle(Machine& machine) override;
  // Snapshots show the screen as it is when they are taken; there is nothing to present.
  void presentNow(Machine&) override {}
  void speakerChanged(uint64_t unit, uint16_t divisor) override;

  // Everything the speaker did, rendered from unit 0 up to `endUnit`.
  void writeWav(const std::filesystem::path& file, uint64_t endUnit) const;

 private:
  void runDueActions(Machine& machine);
  void snapshot(Machine& machine, const std::string& name, bool stateOnly) const;

  Script script_;
  size_t next_ = 0;
  std::filesystem::path outDir_;
  StateFields stateFields_;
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
