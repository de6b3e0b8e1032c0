// SPDX-License-Identifier: GPL-3.0-or-later
// Sound written as a WAV file: a RIFF header for mono 16-bit PCM, then the samples, all
// little-endian whatever the machine. The header is written first with empty sizes and
// given the true ones at the end, so the samples go to disk as they come.
#include "host/headless/wav_file.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <string>

namespace host {
namespace {

constexpr long riffSizeAt = 4;
constexpr long dataSizeAt = 40;

void put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v));
  out.push_back(static_cast<char>(v >> 8));
}
void put32(std::string& out, uint32_t v) {
  put16(out, static_cast<uint16_t>(v));
  put16(out, static_cast<uint16_t>(v >> 16));
}

std::string header(int sampleRate) {
  std::string h = "RIFF";
  put32(h, 0);  // the chunk's size, known at the end
  h += "WAVEfmt ";
  put32(h, 16);
  put16(h, 1);  // PCM
  put16(h, 1);  // mono
  put32(h, static_cast<uint32_t>(sampleRate));
  put32(h, static_cast<uint32_t>(sampleRate * 2));
  put16(h, 2);
  put16(h, 16);
  h += "data";
  put32(h, 0);  // the samples' size, known at the end
  return h;
}

}  // namespace

WavWriter::WavWriter(std::filesystem::path file, int sampleRate, uint64_t dataLimit)
    : file_(std::move(file)), out_(createForWriting(file_)), dataLimit_(dataLimit & ~uint64_t{1}) {
  const std::string h = header(sampleRate);
  if (std::fwrite(h.data(), 1, h.size(), out_.get()) != h.size()) fail();
}

WavWriter::~WavWriter() {
  discardFile(file_, std::move(out_));
}

void WavWriter::fail() {
  const int error = errno;
  discardFile(file_, std::move(out_));
  cannotWrite(file_, error);
}

void WavWriter::write(const int16_t* samples, size_t count) {
  const uint64_t room = (dataLimit_ - dataBytes_) / 2;
  if (count > room) {
    cut_ = true;
    count = static_cast<size_t>(room);
  }
  std::array<unsigned char, 8192> bytes;
  for (size_t done = 0; done < count;) {
    const size_t n = std::min(count - done, bytes.size() / 2);
    for (size_t i = 0; i < n; ++i) {
      const auto v = static_cast<uint16_t>(samples[done + i]);  // little-endian anywhere
      bytes[2 * i] = static_cast<unsigned char>(v);
      bytes[2 * i + 1] = static_cast<unsigned char>(v >> 8);
    }
    if (std::fwrite(bytes.data(), 2, n, out_.get()) != n) fail();
    done += n;
  }
  dataBytes_ += 2 * uint64_t{count};
}

void WavWriter::finish() {
  std::string sizes;
  put32(sizes, static_cast<uint32_t>(36 + dataBytes_));
  put32(sizes, static_cast<uint32_t>(dataBytes_));
  FILE* f = out_.get();
  const bool written =
      std::fseek(f, riffSizeAt, SEEK_SET) == 0 && std::fwrite(sizes.data(), 1, 4, f) == 4 &&
      std::fseek(f, dataSizeAt, SEEK_SET) == 0 && std::fwrite(sizes.data() + 4, 1, 4, f) == 4;
  if (!written) fail();
  closeFile(file_, std::move(out_));
}

}  // namespace host
