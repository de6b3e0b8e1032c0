// SPDX-License-Identifier: GPL-3.0-or-later
// The machine's virtual clock and waits, the tone queue's feeding, and its data-file loads.
#include "host/machine/machine.h"

#include <cmath>

#include "host/machine/data_files.h"
#include "host/machine/keymap_text.h"

namespace host {

Machine::Machine() {
  // The sink looks up backend_ at each call, so a backend may be set later or not at all. It
  // captures this, which the deleted copy operations keep from ending up in a second machine.
  tones.setSpeakerSink([this](uint64_t unit, uint16_t divisor) {
    if (backend_) backend_->speakerChanged(unit, divisor);
  });
}

void Machine::idleStep() {
  // Stops before the clock moves if quitting was already requested; the test at the end catches a
  // request made during this step.
  if (quitRequested_) throw QuitRequested{};
  ++unit_;
  tones.playUnit(unit_);
  if (unit_ % unitsPerTick == 0) clockEvent.tick();
  clockEvent.deliver();
  if (backend_) backend_->idle(*this);
  if (quitRequested_) throw QuitRequested{};
}

void Machine::waitNextTick() {
  const uint32_t start = tickCount();
  while (tickCount() == start) idleStep();
}

// The first wait ends at the next tick boundary, so it may be short: from unit 40, two ticks end
// at unit 96, after 56 steps.
void Machine::waitTicks(int ticks) {
  for (int i = 0; i < ticks; ++i) waitNextTick();
}

int Machine::secondsToTicks(double seconds) {
  // For example, 0.5 s gives 9.10, so 9 ticks.
  return static_cast<int>(std::nearbyint(seconds * 18.2065));
}

void Machine::queueEntry(const ToneEntry& entry) {
  while (tones.full()) idleStep();
  tones.push(entry);
}

void Machine::finishSound() {
  while (tones.playing() || tones.queuedTones() > 0) idleStep();
  tones.silence(unit_);
}

void Machine::presentNow() {
  if (backend_) backend_->presentNow(*this);
}

std::optional<std::string> Machine::loadFile(const std::string& name, uint16_t offset,
                                             uint32_t capacity) {
  uint64_t checksum = 0;
  auto error = loadIntoBank(dataDirectory_ / name, bank, offset, capacity, &checksum);
  if (!error) loadedChecksums_.emplace_back(name, checksum);
  return error;
}

std::optional<std::string> Machine::loadKeymap(const std::filesystem::path& file) {
  uint64_t checksum = 0;
  auto error = loadKeymapFile(file, bank, &checksum);
  // Recorded under the compiled file's name, so loadedChecksum() finds it by the same name
  // whichever source filled the table.
  if (!error) loadedChecksums_.emplace_back("teclaint.bin", checksum);
  return error;
}

std::optional<uint64_t> Machine::loadedChecksum(std::string_view name) const {
  // The last load of a name is the one the bank holds.
  for (auto it = loadedChecksums_.rbegin(); it != loadedChecksums_.rend(); ++it) {
    if (it->first == name) return it->second;
  }
  return std::nullopt;
}

}  // namespace host
