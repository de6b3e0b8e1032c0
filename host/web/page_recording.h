// SPDX-License-Identifier: GPL-3.0-or-later
// The game the player plays in the page, recorded as the desktop's --record writes it and
// kept in memory, so that the page can save it as a file at any moment: the game being
// played, ended where it has got to, or else the last one played.
#pragma once

#include <cstdint>
#include <string>

#include "host/machine/machine.h"
#include "host/machine/state_hash.h"
#include "host/run/recording_text.h"

namespace host {

class PageRecorder : public Backend {
 public:
  PageRecorder(Backend& inner, StateProbe probe, const RecordingHeader& header);
  // Its recording stays the last game's, if the player did anything in it.
  ~PageRecorder() override;
  PageRecorder(const PageRecorder&) = delete;
  PageRecorder& operator=(const PageRecorder&) = delete;

  // Listens to the machine's keyboard.
  void attach(Machine& machine);
  // The program has ended at `machine.unit()`.
  void finish(Machine& machine);
  // The recording as it would end now.
  std::string textNow() const;
  // Whether the player has done anything in this game (pressed a key).
  bool played() const { return lines_.keyPressed(); }

  void idle(Machine& machine) override;
  void presentNow(Machine& machine) override { inner_.presentNow(machine); }
  void speakerChanged(uint64_t unit, uint16_t divisor) override {
    inner_.speakerChanged(unit, divisor);
  }

 private:
  Backend& inner_;
  std::string text_;
  RecordingText lines_;
  const Machine* machine_ = nullptr;
};

// The recording of the game being played, else of the last one played; a game the player has
// not touched yet (a fresh one after a replay, or after playing again) is none, unless it is
// the first.
std::string pageRecording();

}  // namespace host
