// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the headless run's WAV (mono, 16-bit PCM, 44-byte header) back into samples.
#pragma once

#include <cstdint>
#include <vector>

namespace testing_support {

inline constexpr double unitSeconds = 2048.0 / 1193182.0;

struct Wav {
  int rate = 0;
  std::vector<int16_t> samples;
};

inline Wav parseWav(const std::vector<uint8_t>& b) {
  Wav w;
  if (b.size() < 44) return w;
  w.rate = b[24] | b[25] << 8 | b[26] << 16 | b[27] << 24;
  for (size_t i = 44; i + 1 < b.size(); i += 2)
    w.samples.push_back(static_cast<int16_t>(b[i] | b[i + 1] << 8));
  return w;
}

}  // namespace testing_support
