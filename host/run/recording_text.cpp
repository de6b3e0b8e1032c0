// SPDX-License-Identifier: GPL-3.0-or-later
// The recording's lines: key events, typed characters, state checks and the end.
#include "host/run/recording_text.h"

#include <sstream>

#include "frame/rules_version.h"
#include "host/machine/cp437.h"

namespace host {

std::string RecordingText::recordingHeaderText(const RecordingHeader& header) {
  std::string text = "# caza recording " + std::to_string(recordingFormatVersion) + "\n";
  text += "# program " + header.program + "\n";
  text += "# rules " + std::to_string(header.rules) + "\n";
  text += "# round " + std::to_string(header.firstRound) + "\n";
  if (header.practice) text += "# practice\n";
  for (const auto& [name, hash] : header.dataFiles) {
    text += "# data " + name + " " + hashText(hash) + "\n";
  }
  // The records and keys the game started with, where they were not its own: the save
  // text's lines as they are, names with their blanks.
  if (header.saved) {
    std::istringstream lines(toText(*header.saved));
    for (std::string line; std::getline(lines, line);) {
      if (!line.empty() && line[0] != '#') text += std::string(savedHeaderLine) + line + "\n";
    }
  }
  return text;
}

RecordingText::~RecordingText() {
  if (machine_) machine_->keyboard.setListener(nullptr);
}

void RecordingText::attach(Machine& machine) {
  machine_ = &machine;
  machine.keyboard.setListener([this](const Keyboard::Event& e) { keyEvent(machine_->unit(), e); });
}

void RecordingText::line(uint64_t unit, const std::string& text) {
  if (ended_) return;
  std::string out = unitLine(unit);
  writtenUnit_ = unit;
  out += text + "\n";
  sink_(out);
}

void RecordingText::keyEvent(uint64_t unit, const Keyboard::Event& e) {
  if (e.pressed || e.buffered != 0) keyPressed_ = true;
  if (e.scanCode != 0) {
    // Scan codes with two digits, so that they are never read as a digit key's name, and a
    // press adds nothing to the system's buffer by itself: its character follows as
    // `char` or `text`.
    const std::string code = (e.scanCode < 10 ? "0" : "") + std::to_string(e.scanCode);
    line(unit, (e.pressed ? "down " : "up ") + code);
  }
  if (e.buffered == 0) return;
  if (const std::string name = charName(e.buffered); !name.empty()) {
    line(unit, "char " + name);
  } else if (e.buffered <= 0xFF) {
    std::string c;
    appendUtf8(c, cp437ToUnicode(static_cast<uint8_t>(e.buffered)));
    line(unit, "text " + c);
  }
}

void RecordingText::stepped(uint64_t unit) {
  const std::string screen = probe_.screen ? probe_.screen() : "";
  if (screen != lastScreen_ || unit >= lastCheckUnit_ + unitsPerCheck) {
    lastScreen_ = screen;
    lastCheckUnit_ = unit;
    line(unit, "check " + hashText(probe_.hash()));
  }
}

void RecordingText::end(uint64_t unit) {
  line(unit, "end");
  ended_ = true;
}

RecordingHeader recordingHeaderFor(const Machine& machine, std::string program, int firstRound,
                                   bool practice) {
  RecordingHeader header;
  header.version = recordingFormatVersion;
  header.program = std::move(program);
  header.rules = game::rulesVersion;
  header.firstRound = firstRound;
  header.practice = practice;
  for (const std::string_view name : recordedDataFiles) {
    header.dataFiles.emplace_back(name, machine.loadedChecksum(name).value_or(0));
  }
  return header;
}

}  // namespace host
