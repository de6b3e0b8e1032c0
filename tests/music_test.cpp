// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The tone queue, its player and the music strings.
#include "frame/music.h"

#include <gtest/gtest.h>

#include <vector>

#include "frame/game.h"

using namespace game;

namespace {

// Records the speaker's changes, as a backend would hear them.
struct Ear : host::Backend {
  struct Change {
    uint64_t unit;
    uint16_t divisor;
    bool operator==(const Change&) const = default;
  };
  std::vector<Change> changes;
  void idle(host::Machine&) override {}
  void presentNow(host::Machine&) override {}
  void speakerChanged(uint64_t unit, uint16_t divisor) override {
    changes.push_back({unit, divisor});
  }
};

class Music : public ::testing::Test {
 protected:
  void SetUp() override { m.setBackend(&ear); }
  // The entries waiting now, as (divisor, sounding, silent) and their total units.
  uint32_t waitingUnits() const {
    uint32_t units = 0;
    for (const auto& e : m.tones.waiting()) units += e.soundingUnits + e.silentUnits;
    return units;
  }
  host::Machine m;
  Ear ear;
  Game g{m};
};

TEST_F(Music, EachTitleStringQueuesItsEntriesAndUnits) {
  struct Row {
    int entries;
    uint32_t units;
  };
  const std::vector<Row> table{{0, 0},    {10, 1080}, {10, 574}, {10, 553},  {10, 531}, {10, 501},
                               {10, 455}, {10, 511},  {9, 472},  {9, 413},   {9, 408},  {9, 410},
                               {10, 840}, {10, 435},  {10, 430}, {11, 1007}, {10, 431}, {10, 433},
                               {10, 979}, {10, 434},  {10, 439}, {5, 236}};
  int totalEntries = 0;
  uint32_t totalUnits = 0;
  restartTitleTune(g);
  for (int pass = 0; pass < 2; ++pass) {  // after the last string the tune starts again
    for (size_t i = 0; i < table.size(); ++i) {
      playTitleStep(g);
      EXPECT_EQ(queuedTones(g), table[i].entries) << "string " << i + 1;
      EXPECT_EQ(waitingUnits(), table[i].units) << "string " << i + 1;
      totalEntries += queuedTones(g);
      totalUnits += waitingUnits();
      m.tones.silence(m.unit());
    }
  }
  EXPECT_EQ(totalEntries, 2 * 202);
  EXPECT_EQ(totalUnits, 2u * 11572);
  EXPECT_EQ(g.music.octave, 1);
  EXPECT_EQ(g.music.length, 32);
  EXPECT_EQ(g.music.tempo, 80);
  EXPECT_TRUE(g.music.background);
}

TEST_F(Music, ANoteSoundsSevenEighthsAndEveryNoteOfTheTuneIsInOctaveOne) {
  restartTitleTune(g);
  playTitleStep(g);
  playTitleStep(g);  // "P15O1P3P42CP32DP55DP43E"
  const auto& w = m.tones.waiting();
  EXPECT_EQ(w[0].divisor, host::silentDivisor);  // the rests are silent throughout
  EXPECT_EQ(w[0].soundingUnits, 1747u / 15);
  EXPECT_EQ(w[3].divisor, 9039);  // C, octave 1
  EXPECT_EQ(w[3].soundingUnits, 48u);
  EXPECT_EQ(w[3].silentUnits, 6);
  EXPECT_EQ(w[5].divisor, 8035);  // D
  EXPECT_EQ(w[9].divisor, 7231);  // E
}

TEST_F(Music, QueueToneRoundsTheDurationToWholeUnitsHalvesToEven) {
  struct Case {
    double hz, ticks;
    uint16_t divisor;
    uint32_t units;
  };
  const std::vector<Case> cases{{900, 0.1, 1325, 3},       {400, 1, 2982, 32},
                                {600, 0.1, 1988, 3},       {1500, 0.3, 795, 10},
                                {100, 0.078125, 11931, 2},  // 2.5 -> 2
                                {45, 0.109375, 26515, 4},   // 3.5 -> 4
                                {2000, 0.001, 596, 1},     {50000, 1, host::silentDivisor, 32}};
  for (const Case& c : cases) {
    queueTone(g, c.hz, c.ticks);
    const auto& e = m.tones.waiting().back();
    EXPECT_EQ(e.divisor, c.divisor) << c.hz;
    EXPECT_EQ(e.soundingUnits, c.units) << c.hz << " Hz for " << c.ticks;
    EXPECT_EQ(e.silentUnits, 0);
  }
}

TEST_F(Music, ThePlayerSoundsEntriesInOrderAtExactUnits) {
  restartTitleTune(g);
  playTitleStep(g);         // the header queues nothing
  playMusic(g, "C16P32D");  // octave 4 from the header: 109 units, a rest, 54 units
  queueTone(g, 900, 0.1);   // a single tone joins the same queue behind them
  const uint64_t start = m.unit();
  while (m.tones.playing() || queuedTones(g) > 0) m.idleStep();
  const uint64_t c = start + 1;  // the first entry sounds from the next unit
  ASSERT_EQ(ear.changes.size(), 6u);
  EXPECT_EQ(ear.changes[0], (Ear::Change{c, 18078 >> 4}));
  EXPECT_EQ(ear.changes[1], (Ear::Change{c + 96, 36}));                // the silent eighth
  EXPECT_EQ(ear.changes[2], (Ear::Change{c + 109 + 54, 16070 >> 4}));  // the rest was silent
  EXPECT_EQ(ear.changes[3], (Ear::Change{c + 109 + 54 + 48, 36}));
  EXPECT_EQ(ear.changes[4], (Ear::Change{c + 109 + 54 + 54, 1325}));
  EXPECT_EQ(ear.changes[5], (Ear::Change{c + 109 + 54 + 54 + 3, 0}));  // then the speaker is off
}

TEST_F(Music, AProducerFindingThirtyTwoWaitingWaitsForThePlayerToTakeOne) {
  for (int i = 0; i < 32; ++i) queueTone(g, 900, 0.1);
  EXPECT_EQ(queuedTones(g), 32);
  const uint64_t before = m.unit();
  queueTone(g, 900, 0.1);  // waits: the player takes the first entry at the next unit
  EXPECT_EQ(m.unit(), before + 1);
  EXPECT_EQ(queuedTones(g), 32);
  waitMusicEnd(g);
  EXPECT_EQ(queuedTones(g), 0);
  EXPECT_TRUE(m.tones.playing()) << "the last entry may still be sounding";
}

}  // namespace
