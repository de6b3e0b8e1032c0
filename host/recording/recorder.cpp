// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder: the recording's lines, each written to the file as it is made.
#include "host/recording/recorder.h"

#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "host/machine/stop_signals.h"

namespace host {

Recorder::Recorder(Backend& inner, StateProbe probe,
                   const std::optional<std::filesystem::path>& file, const RecordingHeader& header,
                   bool keepText, RecordingText::Sink also)
    : inner_(inner),
      file_(file.value_or(std::filesystem::path())),
      out_(file ? createForWriting(*file) : OwnedFile(nullptr, std::fclose)),
      also_(std::move(also)),
      keepText_(keepText),
      text_(std::move(probe), [this](const std::string& text) { write(text); }) {
  try {
    text_.header(header);
  } catch (const std::runtime_error&) {
    if (out_) discardFile(file_, std::move(out_));  // a recording without its header is none
    throw;
  }
}

void Recorder::attach(Machine& machine) {
  text_.attach(machine);
  noteStopSignals();
}

// Written at once and straight to the file, past any buffer: a recording is whole up to its
// last line whatever happens next. A line that does not all fit (the disk is full) is taken
// back, so the file still ends with a whole line, and the recording ends there.
void Recorder::write(const std::string& text) {
  if (keepText_) kept_ += text;
  if (also_) also_(text);
  if (!out_) return;
  const int fd = ::fileno(out_.get());
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : ENOSPC;
      text_.stop();
      if (::ftruncate(fd, static_cast<off_t>(written_)) != 0) {
        // A device named as the file (/dev/full) has no length to take back.
      }
      cannotWrite(file_, error);
    }
    done += static_cast<size_t>(n);
  }
  written_ += text.size();
}

void Recorder::idle(Machine& machine) {
  if (stopSignalArrived()) machine.requestQuit();
  inner_.idle(machine);
  if (machine.quitRequested()) {
    // The window was closed (or a signal came): the replay ends at this very unit.
    finish(machine);
    return;
  }
  text_.stepped(machine.unit());
}

void Recorder::finish(Machine& machine) {
  if (text_.ended()) return;
  text_.end(machine.unit());
  if (out_) closeFile(file_, std::move(out_));
}

std::string Recorder::textEndingAt(uint64_t unit) const {
  return text_.ended() ? kept_ : kept_ + text_.endingAt(unit);
}

}  // namespace host
