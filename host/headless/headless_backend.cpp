// The headless backend: a script's actions at their units, and the speaker's record as WAV.
#include "host/headless/headless_backend.h"

#include <algorithm>
#include <cstddef>

#include "host/headless/wav_file.h"
#include "host/speaker_synth.h"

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
  runDueActions(machine);
  machine.display.clearChanged();
}

void HeadlessBackend::speakerChanged(uint64_t unit, uint16_t divisor) {
  if (keepSpeaker_) speaker_.push_back({unit, divisor});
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
