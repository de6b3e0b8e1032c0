// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/page_recording.h"

#include <emscripten.h>

#include "host/web/page_bridge.h"

namespace host {
namespace {

const PageRecorder* recording = nullptr;  // the game being played
std::string lastGame;                     // the last one played
// Static, so the pointer given to the page stays valid after the return, until the next call
// replaces the text.
std::string handedOut;                    // the text caza_web_recording handed the page

}  // namespace

// The callback holds `this` and appends to text_, so text_ must be declared before lines_.
PageRecorder::PageRecorder(Backend& inner, StateProbe probe, const RecordingHeader& header)
    : inner_(inner), lines_(std::move(probe), [this](const std::string& text) { text_ += text; }) {
  lines_.header(header);
  recording = this;
}

PageRecorder::~PageRecorder() {
  // An untouched game doesn't displace an earlier recording. Unless the recording has ended,
  // textNow reads the attached machine, which must then still exist.
  if (played() || lastGame.empty()) lastGame = textNow();
  // A newer recorder may already have registered itself; its pointer must stay.
  if (recording == this) recording = nullptr;
}

void PageRecorder::attach(Machine& machine) {
  machine_ = &machine;
  lines_.attach(machine);
}

void PageRecorder::finish(Machine& machine) {
  // idle may have written the ending already; a second one is not added.
  if (!lines_.ended()) lines_.end(machine.unit());
}

std::string PageRecorder::textNow() const {
  if (lines_.ended() || !machine_) return text_;
  // The ending goes on a copy, so recording can continue in text_.
  return text_ + lines_.endingAt(machine_->unit());
}

void PageRecorder::idle(Machine& machine) {
  // The inner backend runs first, so a quit requested during its idle is seen at this step.
  inner_.idle(machine);
  if (machine.quitRequested()) {
    finish(machine);  // the game ends at this very unit
    return;
  }
  lines_.stepped(machine.unit());
}

std::string pageRecording() {
  if (recording && (recording->played() || lastGame.empty())) return recording->textNow();
  return lastGame;
}

}  // namespace host

extern "C" {

const char* caza_web_recording() {
  host::handedOut = host::pageRecording();
  return host::handedOut.c_str();
}

}  // extern "C"
