// SPDX-License-Identifier: GPL-3.0-or-later
// A session as the text of a recording, whatever keeps it (a file on the desktop, the page's
// memory): its header, every key event and typed character at the unit it took effect, a
// check of the state hash once a second of game time and at every change of screen, and
// its end. Each piece of text handed on is made of whole lines.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "host/machine/machine.h"
#include "host/machine/saved_game.h"
#include "host/machine/state_hash.h"
#include "host/script/script.h"

namespace host {

// About one second of game time: 1,193,182 / 2048 units.
inline constexpr uint64_t unitsPerCheck = 583;

class RecordingText {
 public:
  // Takes each piece of text as it is made. It may throw, after calling stop(): nothing
  // more is made then.
  using Sink = std::function<void(const std::string& text)>;

  RecordingText(StateProbe probe, Sink sink) : probe_(std::move(probe)), sink_(std::move(sink)) {}
  ~RecordingText();
  RecordingText(const RecordingText&) = delete;
  RecordingText& operator=(const RecordingText&) = delete;

  void header(const RecordingHeader& header) { sink_(recordingHeaderText(header)); }
  // Listens to the machine's keyboard from now on.
  void attach(Machine& machine);
  // The game has run a step and reached `unit`: a check, if one is due.
  void stepped(uint64_t unit);
  // The end line: the program ended at `unit`. Nothing is made after it.
  void end(uint64_t unit);
  void stop() { ended_ = true; }
  bool ended() const { return ended_; }
  // Whether a key has been pressed (or a character typed) since the recording began.
  bool keyPressed() const { return keyPressed_; }
  // What end(unit) would add now, for a copy of the recording that ends here.
  std::string endingAt(uint64_t unit) const { return unitLine(unit) + "end\n"; }

  // The header lines of a recording.
  static std::string recordingHeaderText(const RecordingHeader& header);

 private:
  void keyEvent(uint64_t unit, const Keyboard::Event& e);
  void line(uint64_t unit, const std::string& text);
  std::string unitLine(uint64_t unit) const {
    return unit == writtenUnit_ ? "" : "at " + std::to_string(unit) + "\n";
  }

  StateProbe probe_;
  Sink sink_;
  Machine* machine_ = nullptr;
  uint64_t writtenUnit_ = 0;
  uint64_t lastCheckUnit_ = 0;
  std::string lastScreen_;
  bool ended_ = false;
  bool keyPressed_ = false;
};

// The header of a recording made by `program` on `machine`, which has loaded its data files.
RecordingHeader recordingHeaderFor(const Machine& machine, std::string program, int firstRound,
                                   bool practice);

}  // namespace host
