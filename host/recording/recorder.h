// SPDX-License-Identifier: GPL-3.0-or-later
// Recording a session into a file, as a headless script (host/run/recording_text.h
// makes its lines). The file is written line by line and flushed as it goes, so it is whole
// however the program ends: by the game's menu, a closed window or a signal.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "host/files/output_file.h"
#include "host/machine/machine.h"
#include "host/machine/state_hash.h"
#include "host/run/recording_text.h"
#include "host/script/script.h"

namespace host {

class Recorder : public Backend {
 public:
  // Records what `inner` (the window, or a headless run) feeds the machine into `file`, if
  // one is named; into memory too where `keepText` (for a hall, which is sent the text of
  // each championship); and hands every piece of text to `also`, if given (the championship
  // kept beside the saves). Throws std::runtime_error naming the file when it cannot be
  // created; later, any line that cannot be written (a full disk) throws the same and ends
  // the recording.
  Recorder(Backend& inner, StateProbe probe, const std::optional<std::filesystem::path>& file,
           const RecordingHeader& header, bool keepText = false, RecordingText::Sink also = {});

  // Listens to the machine's keyboard, and ends the program cleanly on SIGINT or SIGTERM.
  void attach(Machine& machine);
  // Writes the end line; the program has ended at `machine.unit()`.
  void finish(Machine& machine);
  // The recording kept in memory, as it would end at `unit`: a whole one, which replays to
  // this moment.
  std::string textEndingAt(uint64_t unit) const;

  void idle(Machine& machine) override;
  void presentNow(Machine& machine) override { inner_.presentNow(machine); }
  void speakerChanged(uint64_t unit, uint16_t divisor) override {
    inner_.speakerChanged(unit, divisor);
  }

 private:
  void write(const std::string& text);

  Backend& inner_;
  std::filesystem::path file_;
  OwnedFile out_;  // null when the text goes to memory or `also_` alone
  RecordingText::Sink also_;
  uint64_t written_ = 0;  // bytes of whole lines in the file
  bool keepText_ = false;
  std::string kept_;
  RecordingText text_;
};

}  // namespace host
