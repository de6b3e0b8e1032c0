// SPDX-License-Identifier: GPL-3.0-or-later
// ctest label: window
// The look in the real window, under a virtual X server: the CRT look changes the picture
// only as it says (each picture row's last shown row darker, the columns tinted red, green,
// blue in turn, black left black, the borders untouched), and a recording replayed under
// it, in each scaling, still passes every one of its checks. Needs Xvfb, xdotool and
// ImageMagick.
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/run_caza.h"
#include "tests/window_driver.h"

using testing_support::buildDir;
using testing_support::installed;
using testing_support::leakCheckEnvironment;
using testing_support::Picture;
using testing_support::readPicture;
using testing_support::scratchDir;
using testing_support::WindowSession;

namespace {

struct Shot {
  int w = 0, h = 0;
  std::string rgb;  // 3 bytes a pixel, row by row
  std::array<int, 3> at(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * w + x) * 3;
    return {static_cast<uint8_t>(rgb[i]), static_cast<uint8_t>(rgb[i + 1]),
            static_cast<uint8_t>(rgb[i + 2])};
  }
};

// The window's picture after the program, started with `options`, has shown its menu.
Shot menuShot(const std::string& options) {
  const WindowSession session;
  if (session.name().empty()) return {};
  if (!session.drive("launch", "env " + leakCheckEnvironment() + " '" +
                                   (buildDir() / "caza").string() + "' --mute " + options)) {
    return {};
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
  const auto png = scratchDir("look") / "shot.png";
  if (!session.drive("shot", "'" + png.string() + "'")) return {};
  const Picture picture = readPicture(png);
  Shot shot{picture.width, picture.height, {}};
  for (const uint32_t p : picture.rgb) {
    shot.rgb += {static_cast<char>(p >> 16), static_cast<char>(p >> 8), static_cast<char>(p)};
  }
  return shot;
}

int sum(const std::array<int, 3>& p) {
  return p[0] + p[1] + p[2];
}

TEST(WindowLook, TheCrtLookDarkensEachRowsLastLineAndTintsTheColumnsOnly) {
  for (const char* tool : {"Xvfb", "xdotool", "import"}) {
    if (!installed(tool)) GTEST_SKIP() << "needs " << tool;
  }
  // 960x720 exact: the 320x200 picture three screen pixels to one, on black bands of 60 rows.
  const Shot plain = menuShot("--scale 3 --scaling exact");
  const Shot crt = menuShot("--scale 3 --scaling exact --look crt");
  ASSERT_EQ(plain.w, 960);
  ASSERT_EQ(plain.h, 720);
  ASSERT_EQ(crt.w, plain.w);
  ASSERT_EQ(crt.h, plain.h);
  ASSERT_EQ(plain.rgb.size(), size_t{960} * 720 * 3);
  ASSERT_EQ(crt.rgb.size(), plain.rgb.size());
  constexpr int top = 60;
  long beam = 0, line = 0, lit = 0;
  for (int y = 0; y < plain.h; ++y) {
    for (int x = 0; x < plain.w; ++x) {
      const auto p = plain.at(x, y), c = crt.at(x, y);
      // Black stays black, and the look draws nothing outside the picture.
      if (sum(p) == 0 || y < top || y >= top + 600) {
        ASSERT_EQ(sum(c), 0) << x << "," << y;
        continue;
      }
      ++lit;
      if ((y - top) % 3 == 2) {
        line += sum(c);
      } else {
        beam += sum(c);
        // In a beam, each column is strongest in its own channel where the plain is grey.
        if (p[0] == p[1] && p[1] == p[2] && p[0] > 0x40) {
          for (int other = 0; other < 3; ++other) {
            if (other != x % 3) {
              EXPECT_GT(c[x % 3], c[other]) << x << "," << y;
            }
          }
        }
      }
    }
  }
  ASSERT_GT(lit, 10000) << "the menu did not show";
  // The dark line (one row in three) against the beams (two in three), per row.
  EXPECT_LT(double(line), 0.75 * double(beam) / 2);
}

TEST(WindowLook, RecordingsReplayWithEveryCheckUnderEachScalingAndTheCrtLook) {
  for (const char* tool : {"Xvfb", "xdotool"}) {
    if (!installed(tool)) GTEST_SKIP() << "needs " << tool;
  }
  const std::string recordings = std::string(CAZA_SOURCE_DIR) + "/tests/recordings/";
  for (const char* scaling : {"sharp", "exact", "fill"}) {
    for (const char* recording : {"instructions", "pause_resume"}) {
      SCOPED_TRACE(std::string(recording) + " with --scaling " + scaling);
      const WindowSession session;
      ASSERT_FALSE(session.name().empty());
      const auto out = scratchDir("look-replay");
      ASSERT_TRUE(session.drive(
          "launch", "env " + leakCheckEnvironment() + " '" + (buildDir() / "caza").string() +
                        "' --mute --look crt --scaling " + scaling + " --speed 8 --replay '" +
                        recordings + recording + ".caza' --out '" + out.string() + "'"));
      std::optional<std::string> status;
      for (int i = 0; i < 600 && !(status = session.drive("status")); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      ASSERT_TRUE(status) << "the replay did not end";
      std::ifstream errors(session.folder() / "stderr.txt");
      std::stringstream said;
      said << errors.rdbuf();
      EXPECT_EQ(std::stoi(*status), 0) << "a check of the recording failed: " << said.str();
    }
  }
}

}  // namespace
