// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: program
// The WAV as it is streamed: its header's sizes at the end, and the cut at the format's limit
// (a small limit stands in for the 4 GB one).
#include "host/headless/wav_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "tests/run_caza.h"
#include "tests/wav_reader.h"

namespace {

std::vector<uint8_t> readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

uint32_t le32(const std::vector<uint8_t>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t{b[at + 3]} << 24;
}

struct Case {
  const char* name;
  uint64_t dataLimit;
  std::vector<size_t> writes;  // the sizes of the successive writes
  size_t kept;                 // samples in the file
  bool cut;
};

TEST(WavFile, TheHeaderGivesTheSamplesWrittenAndTheLimitCutsTheRestCleanly) {
  const std::vector<Case> cases{
      {"within the limit", host::WavWriter::formatDataLimit, {3, 0, 5000}, 5003, false},
      {"exactly at the limit", 10, {2, 3}, 5, false},
      {"past the limit in one write", 10, {7}, 5, true},
      {"past it over several", 10, {4, 4, 4}, 5, true},
      {"an odd limit keeps whole samples", 11, {9}, 5, true},
  };
  for (const Case& c : cases) {
    const auto file = testing_support::scratchDir("wav") / "sound.wav";
    host::WavWriter wav(file, 48000, c.dataLimit);
    int16_t next = -2;
    for (size_t n : c.writes) {
      std::vector<int16_t> samples(n);
      for (int16_t& s : samples) s = next++;
      wav.write(samples.data(), samples.size());
    }
    wav.finish();
    EXPECT_EQ(wav.cut(), c.cut) << c.name;
    const auto bytes = readBytes(file);
    ASSERT_EQ(bytes.size(), 44 + 2 * c.kept) << c.name;
    EXPECT_EQ(le32(bytes, 4), 36 + 2 * c.kept) << c.name;
    EXPECT_EQ(le32(bytes, 40), 2 * c.kept) << c.name;
    const auto parsed = testing_support::parseWav(bytes);
    EXPECT_EQ(parsed.rate, 48000);
    for (size_t i = 0; i < c.kept; ++i)
      EXPECT_EQ(parsed.samples[i], static_cast<int16_t>(i) - 2) << c.name << " sample " << i;
  }
}

TEST(WavFile, AWavThatCannotBeCreatedEndsTheRunBeforeItStarts) {
  const auto run =
      testing_support::runCaza("wait 20\nsnap menu\n", "--wav /nonexistent-folder/sound.wav");
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_NE(run.errors.find("cannot write /nonexistent-folder/sound.wav"), std::string::npos)
      << run.errors;
  EXPECT_FALSE(std::filesystem::exists(run.out / "menu.txt"));
}

TEST(WavFile, AFailedRunLeavesNoWavBehind) {
  // A check that does not hold ends the run with status 3 after its sound has begun.
  const auto run =
      testing_support::runCaza("wait 100\ncheck 0000000000000001\n", "--wav sound.wav");
  EXPECT_EQ(run.exitStatus, 3) << run.errors;
  EXPECT_FALSE(std::filesystem::exists(run.out / "sound.wav"));
}

}  // namespace
