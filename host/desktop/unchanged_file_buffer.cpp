// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/desktop/unchanged_file_buffer.h"

#include <cstdint>

namespace desktop {
namespace {

using Clock = std::chrono::steady_clock;

// Large enough that a whole championship's recording (some 90 KB) is looked at a few times
// only as it is read.
constexpr size_t pieceBytes = 64 * 1024;
// How long a run plays from a piece already read before the file is looked at again: a
// replay in the window ends within it of its file changing, and a headless run, thousands
// of times faster, looks a few times a second at most.
constexpr auto lookEvery = std::chrono::milliseconds(250);

}  // namespace

UnchangedFileBuffer::UnchangedFileBuffer(const std::filesystem::path& file,
                                         const host::platform::FileVersion& version)
    : file_(file), version_(version), in_(file), piece_(pieceBytes), lastLook_(Clock::now()) {}

bool UnchangedFileBuffer::unchanged() const {
  return in_.version() == version_ && host::platform::versionOf(file_) == version_;
}

void UnchangedFileBuffer::lookAt(Clock::time_point now) {
  lastLook_ = now;
  if (!unchanged()) changed_ = true;
}

bool UnchangedFileBuffer::foundChanged() {
  if (!changed_) {
    const auto now = Clock::now();
    if (now - lastLook_ >= lookEvery) lookAt(now);
  }
  return changed_;
}

UnchangedFileBuffer::int_type UnchangedFileBuffer::underflow() {
  if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
  if (changed_ || !opened()) return traits_type::eof();
  const ssize_t got = in_.readUpTo(reinterpret_cast<uint8_t*>(piece_.data()), piece_.size());
  // A piece that cannot be read ends the reading as a change does: what was checked cannot
  // be played whole.
  if (got < 0) changed_ = true;
  // Looked at once the piece is in: a change made before or while it was read shows.
  if (!changed_) lookAt(Clock::now());
  if (changed_ || got == 0) return traits_type::eof();
  setg(piece_.data(), piece_.data(), piece_.data() + got);
  return traits_type::to_int_type(piece_.front());
}

}  // namespace desktop
