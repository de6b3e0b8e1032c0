// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: unit
// The page's platform-free parts: the browser's key names reach the game's scan codes
// through teclaint.bin, and typed text reaches the code page. (The page's sound is tested
// against the headless WAV with the page itself, in tests/web/.)
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "host/machine/cp437.h"
#include "host/machine/scan_codes.h"
#include "host/web/key_codes.h"

namespace {

std::vector<uint8_t> readBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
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

// The touch controls press a control key by the page's name for it: each name found for a
// usage code is one the page reads back as that code.
TEST(WebParts, EveryUsageNamedForTheTouchControlsReadsBackAsItself) {
  int named = 0;
  for (unsigned usage = 0; usage < 256; ++usage) {
    const std::string_view code = host::keyCodeForUsage(static_cast<uint8_t>(usage));
    if (code.empty()) continue;
    ++named;
    EXPECT_EQ(host::usageForKeyCode(code), usage) << code;
  }
  EXPECT_EQ(host::keyCodeForUsage(0x14), "KeyQ");
  EXPECT_EQ(host::keyCodeForUsage(0x27), "Digit0");
  EXPECT_EQ(host::keyCodeForUsage(0x45), "F12");
  EXPECT_EQ(host::keyCodeForUsage(0x52), "ArrowUp");
  EXPECT_EQ(host::keyCodeForUsage(0x00), "");
  EXPECT_GE(named, 26 + 10 + 12 + 60);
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
