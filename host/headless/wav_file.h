// SPDX-License-Identifier: GPL-3.0-or-later
// Sound written as a WAV file as it is made: mono, 16-bit samples, never more in memory than
// the stream's buffer.
#pragma once

#include <cstdint>
#include <filesystem>

#include "host/files/output_file.h"

namespace host {

class WavWriter {
 public:
  // The RIFF format keeps its sizes in 32 bits: the chunk's size (36 more than the samples'
  // bytes) must fit, in whole samples.
  static constexpr uint64_t formatDataLimit = (0xFFFFFFFFull - 36) & ~uint64_t{1};
  static_assert(formatDataLimit % 2 == 0 && 36 + formatDataLimit <= 0xFFFFFFFFu &&
                    36 + formatDataLimit + 2 > 0xFFFFFFFFu,
                "the most whole samples whose chunk size fits in 32 bits");

  // Creates the file with its header; throws std::runtime_error naming it if it cannot.
  // `dataLimit` (bytes of samples) is the format's own but for tests.
  WavWriter(std::filesystem::path file, int sampleRate, uint64_t dataLimit = formatDataLimit);
  WavWriter(WavWriter&&) = default;
  // A file never finished (the run failed, or writing it did) is removed: only a whole
  // WAV is left behind.
  ~WavWriter();

  // Appends samples, up to the limit; what comes past it is dropped (see `cut`).
  void write(const int16_t* samples, size_t count);
  // Puts the sizes in the header and closes the file; throws, leaving no file, if it cannot
  // be written.
  void finish();

  // Whether samples were dropped at the limit.
  bool cut() const { return cut_; }
  uint64_t samplesWritten() const { return dataBytes_ / 2; }
  const std::filesystem::path& file() const { return file_; }

 private:
  [[noreturn]] void fail();

  std::filesystem::path file_;
  OwnedFile out_;
  uint64_t dataLimit_;
  uint64_t dataBytes_ = 0;
  bool cut_ = false;
};

}  // namespace host
