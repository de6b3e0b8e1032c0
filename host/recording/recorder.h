// SPDX-License-Identifier: GPL-3.0-or-later
// Recording a session as a headless script: every key event and typed character at the
// unit it took effect, and a check of the state hash once a second of game time and at
// every change of screen. The file is written line by line and flushed as it goes, so it
// is whole however the program ends: by the game's menu, a closed window or a signal.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

#include "host/files/output_file.h"
#include "host/machine/machine.h"
#include "host/machine/state_hash.h"
#include "host/script/script.h"

namespace host {

// About one second of game time: 1,193,182 / 2048 units.
inline constexpr uint64_t unitsPerCheck = 583;

class Recorder : public Backend {
 public:
  // Records what `inner` (the window, or a headless run) feeds the machine. Throws
  // std::runtime_error naming the file when it cannot be created; later, any line that cannot
  // be written (a full disk) throws the same and ends the recording.
  Recorder(Backend& inner, StateProbe probe, const std::filesystem::path& file,
           const RecordingHeader& header);
  ~Recorder() override;

  // Listens to the machine's keyboard, and ends the program cleanly on SIGINT or SIGTERM.
  void attach(Machine& machine);
  // Writes the end line; the program has ended at `machine.unit()`.
  void finish(Machine& machine);

  void idle(Machine& machine) override;
  void presentNow(Machine& machine) override { inner_.presentNow(machine); }
  void speakerChanged(uint64_t unit, uint16_t divisor) override {
    inner_.speakerChanged(unit, divisor);
  }

 private:
  void keyEvent(uint64_t unit, const Keyboard::Event& e);
  void line(uint64_t unit, const std::string& text);
  void write(const std::string& text);

  Backend& inner_;
  StateProbe probe_;
  std::filesystem::path file_;
  OwnedFile out_;
  uint64_t written_ = 0;  // bytes of whole lines in the file
  Machine* machine_ = nullptr;
  uint64_t writtenUnit_ = 0;
  uint64_t lastCheckUnit_ = 0;
  std::string lastScreen_;
  bool ended_ = false;
};

// The header lines of a recording, as the recorder writes them.
std::string recordingHeaderText(const RecordingHeader& header);

}  // namespace host
