// SPDX-License-Identifier: GPL-3.0-or-later
// A kept championship goes on (caza --resume): its recording replays at full speed, nothing
// shown or heard, to the unit where it stopped; from there the game is live, on the window's
// keys or a headless script's, whose units count from that point. The same game runs all
// along, so a recording of it (the kept one, --record's) is one session from the start.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "host/machine/machine.h"
#include "host/script/script.h"
#include "host/script/script_player.h"

namespace run {

// The kept recording's actions, then those of `then` moved on to the unit it stopped at.
class ResumedActions {
 public:
  ResumedActions(std::shared_ptr<host::ScriptReader> kept, host::ScriptPlayer::ActionFeed then)
      : kept_(std::move(kept)), then_(std::move(then)) {}

  std::optional<host::ScriptAction> next();
  // Whether the kept recording has been read to its end, and the unit it ended at.
  bool keptRead() const { return keptRead_; }
  uint64_t resumeUnit() const { return resumeUnit_; }

 private:
  std::shared_ptr<host::ScriptReader> kept_;
  host::ScriptPlayer::ActionFeed then_;
  bool keptRead_ = false;
  uint64_t resumeUnit_ = 0;
};

// What the machine runs on: the replay's actions alone until the resume unit has been
// reached and all its actions done, then `live`. A headless backend is its own `live`
// and plays the player's actions on; it hears the sound all along (`soundAll`), so that a
// WAV begins at unit 0. `meanwhile`, if set, idles too while the replay catches up (the
// page's full-speed backend, which hands the page the thread now and then).
class CatchUp : public host::Backend {
 public:
  CatchUp(host::ScriptPlayer& player, std::shared_ptr<const ResumedActions> actions,
          host::Backend& live, bool soundAll, std::function<void(host::Machine&)> caughtUp)
      : player_(player),
        actions_(std::move(actions)),
        live_(live),
        soundAll_(soundAll),
        caughtUp_(std::move(caughtUp)) {}

  void idleMeanwhile(host::Backend* meanwhile) { meanwhile_ = meanwhile; }

  void idle(host::Machine& machine) override;
  void presentNow(host::Machine& machine) override {
    if (liveNow_) live_.presentNow(machine);
  }
  void speakerChanged(uint64_t unit, uint16_t divisor) override {
    if (liveNow_ || soundAll_) live_.speakerChanged(unit, divisor);
  }

 private:
  host::ScriptPlayer& player_;
  std::shared_ptr<const ResumedActions> actions_;
  host::Backend& live_;
  bool soundAll_;
  std::function<void(host::Machine&)> caughtUp_;
  host::Backend* meanwhile_ = nullptr;
  bool liveNow_ = false;
};

}  // namespace run
