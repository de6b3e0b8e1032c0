// SPDX-License-Identifier: GPL-3.0-or-later
// The headless backend: a script's actions at their units, and the speaker's record as WAV.
#include "host/headless/headless_backend.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include "host/headless/wav_file.h"
#include "host/machine/speaker_synth.h"
#include "host/machine/stop_signals.h"

namespace host {
namespace {

constexpr int wavSampleRate = 48000;

// The actions, then the end of the script as a quit at its last unit.
ScriptPlayer::ActionFeed feedOf(Script script) {
  return [script = std::move(script), at = size_t{0}]() mutable -> std::optional<ScriptAction> {
    if (at < script.actions.size()) return script.actions[at++];
    if (at++ == script.actions.size()) {
      const uint64_t last = script.actions.empty() ? 0 : script.actions.back().unit;
      ScriptAction quit;
      quit.unit = std::max(last, script.endUnit);
      return quit;
    }
    return std::nullopt;
  };
}

}  // namespace

HeadlessBackend::HeadlessBackend(Script script, std::filesystem::path outDir)
    : HeadlessBackend(feedOf(std::move(script)), std::move(outDir)) {}

HeadlessBackend::HeadlessBackend(ActionFeed feed, std::filesystem::path outDir)
    : outDir_(std::move(outDir)), player_(std::move(feed)) {
  player_.setSnapshot([this](Machine& machine, const std::string& name, bool stateOnly) {
    writeSnapshot(machine, stateFields_, outDir_, name, stateOnly);
  });
}

void HeadlessBackend::idle(Machine& machine) {
  if (stopSignalArrived()) machine.requestQuit();
  runDueActions(machine);
  machine.display.clearChanged();
}

struct HeadlessBackend::WavStream {
  WavWriter writer;
  SpeakerSynth synth{wavSampleRate};
  uint64_t samplesMade = 0;

  // Sample 0 is the program's start on the virtual clock.
  static uint64_t sampleAt(uint64_t unit) {
    return static_cast<uint64_t>(static_cast<double>(unit) * unitSeconds * wavSampleRate + 0.5);
  }

  // The synth's sound up to `end`, a block at a time; past the file's limit there is no
  // need to make it.
  void renderUntil(uint64_t end) {
    std::array<int16_t, 4096> block;
    while (samplesMade < end && !writer.cut()) {
      const size_t n = static_cast<size_t>(std::min<uint64_t>(end - samplesMade, block.size()));
      synth.render(block.data(), n);
      writer.write(block.data(), n);
      samplesMade += n;
    }
    samplesMade = std::max(samplesMade, end);
  }
};

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::streamWav(const std::filesystem::path& file) {
  wav_ = std::make_unique<WavStream>(WavStream{WavWriter(file, wavSampleRate)});
}

void HeadlessBackend::speakerChanged(uint64_t unit, uint16_t divisor) {
  if (!wav_) return;
  wav_->renderUntil(WavStream::sampleAt(unit));
  wav_->synth.setDivisor(divisor);
}

bool HeadlessBackend::finishWav(uint64_t endUnit) {
  wav_->renderUntil(WavStream::sampleAt(endUnit));
  wav_->writer.finish();
  const bool whole = !wav_->writer.cut();
  wav_.reset();
  return whole;
}

void HeadlessBackend::discardWav() {
  wav_.reset();
}

}  // namespace host
