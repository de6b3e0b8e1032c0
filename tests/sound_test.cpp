// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// What the speaker plays in the main menu, heard through the headless WAV.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "host/machine/machine.h"
#include "tests/run_caza.h"
#include "tests/wav_reader.h"

namespace {

using testing_support::parseWav;
using testing_support::unitSeconds;
using testing_support::Wav;

// Frequency by rising zero crossings over [from, to) units, and the loudness there.
struct Heard {
  double hz = 0;
  double rms = 0;
};
Heard listen(const Wav& w, double fromUnit, double toUnit) {
  const size_t a = static_cast<size_t>(fromUnit * unitSeconds * w.rate);
  const size_t b = std::min(w.samples.size(), static_cast<size_t>(toUnit * unitSeconds * w.rate));
  Heard h;
  int crossings = 0;
  size_t first = 0, last = 0;
  double energy = 0;
  for (size_t i = a + 1; i < b; ++i) {
    energy += double(w.samples[i]) * w.samples[i];
    if (w.samples[i - 1] < 0 && w.samples[i] >= 0) {
      if (crossings == 0) first = i;
      last = i;
      ++crossings;
    }
  }
  if (crossings > 1) h.hz = (crossings - 1) * double(w.rate) / double(last - first);
  h.rms = b > a ? std::sqrt(energy / double(b - a)) : 0;
  return h;
}

TEST(MenuSound, TheTitleTunesFirstNotesSoundAtTheirPitchAndUnit) {
  const auto run = testing_support::runCaza("wait 60\n", "--wav tune.wav");
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const Wav wav = parseWav(run.bytes("tune.wav"));
  ASSERT_EQ(wav.rate, 48000);
  // The first menu pass reads the header, the second queues string 2, whose first entry
  // sounds from unit 2: rests of 116, 582 and 41 units, then C, a rest, D, a rest, D.
  struct Note {
    double startUnit;
    double hz;
  };
  const double c = 2 + 116 + 582 + 41;
  const std::vector<Note> notes{{c, 1193182.0 / 9039},
                                {c + 54 + 54, 1193182.0 / 8035},
                                {c + 54 + 54 + 54 + 31, 1193182.0 / 8035}};
  EXPECT_LT(listen(wav, 10, c - 5).rms, 30) << "silent before the first note";
  for (const Note& n : notes) {
    const Heard h = listen(wav, n.startUnit + 2, n.startUnit + 46);
    EXPECT_NEAR(h.hz, n.hz, 1.5) << "note at unit " << n.startUnit;
    EXPECT_GT(h.rms, 1000) << "note at unit " << n.startUnit;
    EXPECT_LT(listen(wav, n.startUnit - 6, n.startUnit - 1).rms, h.rms / 3) << "starts on time";
  }
  // Length: the run lasted 60 ticks plus start-up, and the WAV covers all of it.
  EXPECT_NEAR(double(wav.samples.size()) / wav.rate, 60 * host::unitsPerTick * unitSeconds, 0.01);
}

TEST(MenuSound, HoldingAKeyGivesAnAlmostContinuousNineHundredHertzClick) {
  const auto run = testing_support::runCaza("down q\nwait 60\nup q\n", "--wav click.wav");
  ASSERT_EQ(run.exitStatus, 0) << run.errors;
  const Wav wav = parseWav(run.bytes("click.wav"));
  // The title string queued before the key may play first; later the clicks fill it all.
  const Heard h = listen(wav, 40 * host::unitsPerTick, 58 * host::unitsPerTick);
  EXPECT_NEAR(h.hz, 1193182.0 / 1325, 5);
  EXPECT_GT(h.rms, 1000);
}

}  // namespace
