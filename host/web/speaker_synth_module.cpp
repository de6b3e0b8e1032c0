// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker's synthesis as a small WebAssembly module of its own, for the page's audio
// thread: the very SpeakerSynth the desktop and the headless WAV use, so the page makes the
// same samples from the same changes. No imports and no allocation: one synth in static
// storage, rendering into a static buffer the audio thread reads.
#include <cstddef>
#include <cstdint>
#include <new>

#include "host/machine/machine.h"
#include "host/machine/speaker_synth.h"

namespace {

constexpr size_t bufferSamples = 4096;
alignas(host::SpeakerSynth) unsigned char synthStorage[sizeof(host::SpeakerSynth)];
host::SpeakerSynth* synth = nullptr;
int16_t samples[bufferSamples];

}  // namespace

extern "C" {

// A fresh synth at `sampleRate`, silent.
__attribute__((export_name("start"))) void start(int sampleRate) {
  if (synth) synth->~SpeakerSynth();
  synth = new (synthStorage) host::SpeakerSynth(sampleRate);
}

__attribute__((export_name("setDivisor"))) void setDivisor(int divisor) {
  synth->setDivisor(static_cast<uint16_t>(divisor));
}

// Renders the next `count` samples (at most bufferCapacity()) into buffer().
__attribute__((export_name("render"))) void render(int count) {
  synth->render(samples, static_cast<size_t>(count));
}

__attribute__((export_name("buffer"))) const int16_t* buffer() {
  return samples;
}

__attribute__((export_name("bufferCapacity"))) int bufferCapacity() {
  return static_cast<int>(bufferSamples);
}

// Nothing sounds and nothing fades: what the synth makes now is its filters' last tail.
__attribute__((export_name("silent"))) int silent() {
  return synth->silent() ? 1 : 0;
}

// The sample that stands for unit `unit` of the virtual clock, as the headless WAV places
// it: sample 0 is unit 0.
__attribute__((export_name("sampleOfUnit"))) double sampleOfUnit(double unit) {
  return static_cast<double>(
      static_cast<uint64_t>(unit * host::unitSeconds * synth->sampleRate() + 0.5));
}

}  // extern "C"
