// SPDX-License-Identifier: GPL-3.0-or-later
#include "hall/championship_identity.h"

#include <algorithm>
#include <utility>

#include "hall/sha256.h"
#include "host/machine/saved_game.h"
#include "host/machine/state_hash.h"

namespace hall {
namespace {

// The lines of the header that change the replay, in one order whatever the recording's:
// not its format version nor the program that made it, which a later build writes anew.
std::string decidingHeader(const host::RecordingHeader& header) {
  std::string text = "rules " + std::to_string(header.rules) + "\n";
  text += "round " + std::to_string(header.firstRound) + "\n";
  if (header.practice) text += "practice\n";
  auto dataFiles = header.dataFiles;
  std::sort(dataFiles.begin(), dataFiles.end());
  for (const auto& [name, hash] : dataFiles)
    text += "data " + name + " " + host::hashText(hash) + "\n";
  if (header.saved) text += "saved\n" + host::toText(*header.saved) + "\n";
  return text + "events\n";
}

// An event as the machine took it: a key by its scan code, then what the system's buffer
// got, by its code.
std::vector<std::string> eventLines(const host::Keyboard::Event& e) {
  std::vector<std::string> lines;
  if (e.scanCode != 0) {
    const std::string code = (e.scanCode < 10 ? "0" : "") + std::to_string(e.scanCode);
    lines.push_back((e.pressed ? "down " : "up ") + code);
  }
  if (e.buffered != 0) lines.push_back("typed " + std::to_string(e.buffered));
  return lines;
}

}  // namespace

ChampionshipIdentity::ChampionshipIdentity(const host::RecordingHeader& header)
    : text_(decidingHeader(header)) {}

ChampionshipIdentity::~ChampionshipIdentity() {
  if (machine_) machine_->keyboard.setListener(nullptr);
}

void ChampionshipIdentity::listen(host::Machine& machine) {
  machine_ = &machine;
  machine.keyboard.setListener([this](const host::Keyboard::Event& e) {
    for (const std::string& line : eventLines(e)) add(machine_->unit(), line);
  });
}

void ChampionshipIdentity::watch(game::ScreenHooks& hooks) {
  hooks.screenEnded = [this, before = std::move(hooks.screenEnded)](game::Game& game,
                                                                    game::Screen screen) {
    if (before) before(game, screen);
    if (screen == game::Screen::RecordEntry) names_.push_back(sha256Hex(text_));
  };
}

void ChampionshipIdentity::add(uint64_t unit, const std::string& line) {
  if (unit != lastUnit_) text_ += "at " + std::to_string(unit) + "\n";
  lastUnit_ = unit;
  text_ += line + "\n";
}

}  // namespace hall
