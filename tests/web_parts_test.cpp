// SPDX-License-Identifier: GPL-3.0-or-later
// The page's platform-free parts: its sound is the headless WAV sample for sample however
// the game's sleeps cut it up, the browser's key names reach the game's scan codes through
// teclaint.bin, and typed text reaches the code page.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame/screens.h"
#include "host/headless/headless_backend.h"
#include "host/machine/cp437.h"
#include "host/machine/scan_codes.h"
#include "host/web/key_codes.h"
#include "host/web/speaker_feed.h"
#include "tests/wav_reader.h"

namespace {

std::vector<uint8_t> readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs a headless script and hands every speaker change to a feed too, which renders at
// uneven steps as the page's sleeps would.
class FeedAlongside : public host::Backend {
 public:
  explicit FeedAlongside(host::HeadlessBackend& headless) : headless_(headless) {}

  void idle(host::Machine& m) override {
    headless_.idle(m);
    if (m.unit() >= nextRender_) {
      feed.renderUpTo(m.unit(), samples);
      nextRender_ = m.unit() + steps_[stepIndex_++ % steps_.size()];
    }
  }
  void presentNow(host::Machine& m) override { headless_.presentNow(m); }
  void speakerChanged(uint64_t unit, uint16_t divisor) override {
    headless_.speakerChanged(unit, divisor);
    feed.push(unit, divisor);
  }

  host::SpeakerFeed feed{48000, 0};
  std::vector<int16_t> samples;

 private:
  host::HeadlessBackend& headless_;
  std::vector<uint64_t> steps_{1, 7, 3, 40, 13, 2, 90};
  size_t stepIndex_ = 0;
  uint64_t nextRender_ = 0;
};

TEST(WebParts, ThePagesSoundIsTheHeadlessWavSampleForSample) {
  const auto dir = std::filesystem::temp_directory_path() / "caza-web-parts";
  std::filesystem::create_directories(dir);
  host::ScriptError error;
  // The title tune, then a round's shots and hits.
  auto script = host::parseScript("wait 150\ntap 1\nwait 60\ndown space\nwait 60\n", error);
  ASSERT_TRUE(script) << error.message;
  host::Machine m;
  m.setDataDirectory(CAZA_BUILD_DIR);
  ASSERT_FALSE(game::loadDataFiles(m));
  game::Game g(m);
  host::HeadlessBackend headless(std::move(*script), dir);
  headless.streamWav(dir / "sound.wav");
  FeedAlongside backend(headless);
  m.setBackend(&backend);
  game::runGame(g);
  backend.feed.renderUpTo(m.unit(), backend.samples);
  ASSERT_TRUE(headless.finishWav(m.unit()));
  const auto wav = testing_support::parseWav(readBytes(dir / "sound.wav"));
  ASSERT_GT(wav.samples.size(), 48000u * 10);
  EXPECT_EQ(backend.samples, wav.samples);
  std::filesystem::remove_all(dir);
}

// The browser's names of a few keys, and the scan codes teclaint.bin turns them into.
TEST(WebParts, KeyNamesReachTheScanCodesThroughTheKeyboardMap) {
  const auto file = readBytes(std::filesystem::path(CAZA_BUILD_DIR) / "teclaint.bin");
  ASSERT_EQ(file.size(), 7u + 256u);
  const auto scanCode = [&](const char* code) -> int {
    const uint8_t usage = host::usageForKeyCode(code);
    return usage == 0 ? -1 : file[7 + usage];
  };
  namespace scan = host::scan_code;
  struct Case {
    const char* code;
    int scanCode;  // -1: the page has no usage for it
  };
  const Case cases[] = {
      {"KeyQ", scan::q},   {"KeyA", scan::a},      {"KeyZ", 44},          {"Digit1", 2},
      {"Digit0", 11},      {"Space", scan::space}, {"F1", scan::f1},      {"F10", 68},
      {"Escape", 1},       {"Enter", 28},          {"Semicolon", 39},     {"ArrowUp", 72},
      {"NumpadEnter", 28}, {"ShiftRight", 54},     {"IntlBackslash", 86}, {"F13", -1},
      {"Key", -1},         {"KeyAB", -1},          {"Digit", -1},         {"", -1},
      {"Fn", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(scanCode(c.code), c.scanCode) << c.code;
}

TEST(WebParts, TypedCharactersBecomeTheirCodePageCodes) {
  EXPECT_EQ(host::unicodeToCp437(U'A'), 'A');
  EXPECT_EQ(host::unicodeToCp437(U'~'), '~');
  EXPECT_EQ(host::unicodeToCp437(U'Ñ'), 0xA5);
  EXPECT_EQ(host::unicodeToCp437(U'ñ'), 0xA4);
  EXPECT_EQ(host::unicodeToCp437(U'¡'), 0xAD);
  EXPECT_EQ(host::unicodeToCp437(U'€'), std::nullopt);
  EXPECT_EQ(host::unicodeToCp437(U'\n'), std::nullopt);
  EXPECT_EQ(host::unicodeToCp437(0x7F), std::nullopt);
  for (int code = 0x80; code <= 0xFF; ++code)
    EXPECT_EQ(host::unicodeToCp437(host::cp437ToUnicode(static_cast<uint8_t>(code))), code);
}

}  // namespace
