// The headless backend: a script's actions at their units, and the speaker's record as WAV.
#include "host/headless/headless_backend.h"

#include <algorithm>
#include <cstddef>

#include "host/headless/wav_file.h"
#include "host/speaker_synth.h"

namespace host {
namespace {

constexpr int wavSampleRate = 48000;

}  // namespace

HeadlessBackend::HeadlessBackend(Script script, std::filesystem::path outDir)
    : script_(std::move(script)), outDir_(std::move(outDir)) {}

void HeadlessBackend::idle(Machine& machine) {
  runDueActions(machine);
  machine.display.clearChanged();
}

void HeadlessBackend::runDueActions(Machine& machine) {
  const uint64_t now = machine.unit();
  while (next_ < script_.actions.size() && script_.actions[next_].unit <= now) {
    const ScriptAction& a = script_.actions[next_++];
    switch (a.kind) {
      case ScriptAction::Kind::KeyDown:
        machine.keyboard.scanCodeEvent(a.scanCode, true, a.typed);
        break;
      case ScriptAction::Kind::KeyUp:
        machine.keyboard.scanCodeEvent(a.scanCode, false);
        break;
      case ScriptAction::Kind::UsageDown:
      case ScriptAction::Kind::UsageUp:
        machine.keyboard.usageEvent(a.scanCode, a.kind == ScriptAction::Kind::UsageDown);
        break;
      case ScriptAction::Kind::Snap:
      case ScriptAction::Kind::State:
        writeSnapshot(machine, stateFields_, outDir_, a.name, a.kind == ScriptAction::Kind::State);
        break;
      case ScriptAction::Kind::Quit:
        machine.requestQuit();
        return;
    }
  }
  // When the script has run out, the program ends as if the window were closed.
  if (next_ >= script_.actions.size() && now >= script_.endUnit) machine.requestQuit();
}

void HeadlessBackend::speakerChanged(uint64_t unit, uint16_t divisor) {
  speaker_.push_back({unit, divisor});
}

void HeadlessBackend::writeWav(const std::filesystem::path& file, uint64_t endUnit) const {
  SpeakerSynth synth(wavSampleRate);
  const auto sampleAt = [](uint64_t unit) {
    // Sample 0 is the program's start on the virtual clock.
    return static_cast<size_t>(static_cast<double>(unit) * unitSeconds * wavSampleRate + 0.5);
  };
  std::vector<int16_t> samples(sampleAt(endUnit));
  size_t done = 0;
  for (const SpeakerChange& c : speaker_) {
    const size_t at = std::min(sampleAt(c.unit), samples.size());
    synth.render(samples.data() + done, at - done);
    done = at;
    synth.setDivisor(c.divisor);
  }
  synth.render(samples.data() + done, samples.size() - done);
  host::writeWav(file, wavSampleRate, samples);
}

}  // namespace host
