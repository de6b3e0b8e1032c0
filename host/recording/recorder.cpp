// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder: key events, typed characters and state checks, a line at a time.
#include "host/recording/recorder.h"

#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "host/machine/cp437.h"
#include "host/machine/stop_signals.h"

namespace host {
std::string recordingHeaderText(const RecordingHeader& header) {
  std::string text = "# caza recording " + std::to_string(recordingFormatVersion) + "\n";
  text += "# program " + header.program + "\n";
  text += "# round " + std::to_string(header.firstRound) + "\n";
  if (header.practice) text += "# practice\n";
  for (const auto& [name, hash] : header.dataFiles) {
    text += "# data " + name + " " + hashText(hash) + "\n";
  }
  return text;
}

Recorder::Recorder(Backend& inner, StateProbe probe, const std::filesystem::path& file,
                   const RecordingHeader& header)
    : inner_(inner), probe_(std::move(probe)), file_(file), out_(createForWriting(file)) {
  try {
    write(recordingHeaderText(header));
  } catch (const std::runtime_error&) {
    discardFile(file_, std::move(out_));  // a recording without its header is none
    throw;
  }
}

Recorder::~Recorder() {
  if (machine_) machine_->keyboard.setListener(nullptr);
}

void Recorder::attach(Machine& machine) {
  machine_ = &machine;
  machine.keyboard.setListener([this](const Keyboard::Event& e) { keyEvent(machine_->unit(), e); });
  noteStopSignals();
}

void Recorder::line(uint64_t unit, const std::string& text) {
  if (ended_) return;
  std::string out;
  if (unit != writtenUnit_) out = "at " + std::to_string(unit) + "\n";
  writtenUnit_ = unit;
  out += text + "\n";
  write(out);
}

// Written at once and straight to the file, past any buffer: a recording is whole up to its
// last line whatever happens next. A line that does not all fit (the disk is full) is taken
// back, so the file still ends with a whole line, and the recording ends there.
void Recorder::write(const std::string& text) {
  const int fd = ::fileno(out_.get());
  for (size_t done = 0; done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int error = n < 0 ? errno : ENOSPC;
      ended_ = true;
      if (::ftruncate(fd, static_cast<off_t>(written_)) != 0) {
        // A device named as the file (/dev/full) has no length to take back.
      }
      cannotWrite(file_, error);
    }
    done += static_cast<size_t>(n);
  }
  written_ += text.size();
}

void Recorder::keyEvent(uint64_t unit, const Keyboard::Event& e) {
  if (e.scanCode != 0) {
    // Scan codes with two digits, so that they are never read as a digit key's name, and a
    // press adds nothing to the system's buffer by itself: its character follows as
    // `char` or `text`.
    const std::string code = (e.scanCode < 10 ? "0" : "") + std::to_string(e.scanCode);
    line(unit, (e.pressed ? "down " : "up ") + code);
  }
  if (e.buffered == 0) return;
  if (const std::string name = charName(e.buffered); !name.empty()) {
    line(unit, "char " + name);
  } else if (e.buffered <= 0xFF) {
    std::string c;
    appendUtf8(c, cp437ToUnicode(static_cast<uint8_t>(e.buffered)));
    line(unit, "text " + c);
  }
}

void Recorder::idle(Machine& machine) {
  if (stopSignalArrived()) machine.requestQuit();
  inner_.idle(machine);
  const uint64_t unit = machine.unit();
  if (machine.quitRequested()) {
    // The window was closed (or a signal came): the replay ends at this very unit.
    finish(machine);
    return;
  }
  const std::string screen = probe_.screen ? probe_.screen() : "";
  if (screen != lastScreen_ || unit >= lastCheckUnit_ + unitsPerCheck) {
    lastScreen_ = screen;
    lastCheckUnit_ = unit;
    line(unit, "check " + hashText(probe_.hash()));
  }
}

void Recorder::finish(Machine& machine) {
  if (ended_) return;
  line(machine.unit(), "end");
  ended_ = true;
  closeFile(file_, std::move(out_));
}

}  // namespace host
