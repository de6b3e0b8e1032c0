// SPDX-License-Identifier: GPL-3.0-or-later
// Sound written as a WAV file: a RIFF header for mono 16-bit PCM, then the samples, all
// little-endian whatever the machine.
#include "host/headless/wav_file.h"

#include <fstream>

#include "host/files/output_file.h"

namespace host {
namespace {

void put16(std::ofstream& out, uint16_t v) {
  const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
void put32(std::ofstream& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v));
  put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

void writeWav(const std::filesystem::path& file, int sampleRate,
              const std::vector<int16_t>& samples) {
  std::ofstream out(file, std::ios::binary);
  if (!out) cannotWrite(file);
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.write("RIFF", 4);
  put32(out, 36 + dataBytes);
  out.write("WAVEfmt ", 8);
  put32(out, 16);
  put16(out, 1);  // PCM
  put16(out, 1);  // mono
  put32(out, static_cast<uint32_t>(sampleRate));
  put32(out, static_cast<uint32_t>(sampleRate * 2));
  put16(out, 2);
  put16(out, 16);
  out.write("data", 4);
  put32(out, dataBytes);
  for (int16_t sample : samples)
    put16(out, static_cast<uint16_t>(sample));  // little-endian anywhere
  if (!out) cannotWrite(file);
}

}  // namespace host
