// SPDX-License-Identifier: GPL-3.0-or-later
// The page backend: canvas, keys, sound samples for the audio worklet, and the pace of real
// time, with every wait handed back to the browser.
#include "host/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "host/machine/cp437.h"
#include "host/present/host_keys.h"
#include "host/present/picture.h"
#include "host/web/key_codes.h"

namespace host {
namespace {

// A game that is behind real time still hands the page its thread this often, so that the
// picture, the sound and the key events keep flowing.
constexpr double longestBusyMilliseconds = 16;
// While the tab is hidden the clock stands still and the game looks again this often.
constexpr int hiddenPollMilliseconds = 100;

WebBackend* currentBackend = nullptr;

// The page's side, in caza.js: Module.cazaPage.
EM_JS(void, pagePresent, (const uint8_t* rgba, int width, int height), {
  Module.cazaPage.present(HEAPU8.subarray(rgba, rgba + width * height * 4), width, height);
});
EM_JS(void, pageSound, (const int16_t* samples, int count),
      { Module.cazaPage.sound(HEAP16.subarray(samples >> 1, (samples >> 1) + count)); });
EM_JS(int, pageSoundRate, (), { return Module.cazaPage.soundRate(); });
EM_JS(int, pageHidden, (), { return Module.cazaPage.hidden() ? 1 : 0; });
// The page's ?holdAt=UNIT: the clock stops at that unit (for tests), -1 for never.
EM_JS(double, pageHoldAtUnit, (), { return Module.cazaPage.holdAtUnit(); });
EM_JS(char*, pageLoadSaved, (), {
  const text = Module.cazaPage.loadSaved();
  const size = lengthBytesUTF8(text) + 1;
  const copy = _malloc(size);
  stringToUTF8(text, copy, size);
  return copy;
});
EM_JS(int, pageStoreSaved, (const char* text),
      { return Module.cazaPage.storeSaved(UTF8ToString(text)) ? 1 : 0; });
EM_JS(void, pagePaused, (int paused), { Module.cazaPage.paused(paused != 0); });

}  // namespace

WebBackend::WebBackend() {
  currentBackend = this;
  schedule_.setOverlay(&overlay_);
  // A key pressed while the program was still loading has started the sound already.
  soundStarted(pageSoundRate());
  // A game that starts afresh (after a replay) in a hidden tab waits until it is shown.
  hidden_ = pageHidden() != 0;
  if (const double hold = pageHoldAtUnit(); hold >= 0) holdAtUnit_ = static_cast<uint64_t>(hold);
}

WebBackend::~WebBackend() {
  tellPaused(false);
  if (currentBackend == this) currentBackend = nullptr;
}

WebBackend* WebBackend::current() {
  return currentBackend;
}

// ---- pace -------------------------------------------------------------------------------

void WebBackend::idle(Machine& m) {
  unit_ = m.unit();
  if (clockStopped()) {
    // The clock stands still, the picture of this moment shown: the game cannot tell the tab
    // was away.
    refresh(m);
    while (clockStopped() && !m.quitRequested()) emscripten_sleep(hiddenPollMilliseconds);
    pacer_.forget();
  }
  const double now = emscripten_get_now();
  const Pace pace = pacer_.step(unit_, now / 1000.0);
  applyKeys(m);
  if (pace.sleep) {
    yieldToPage(m, pace.ahead * 1000.0);
  } else if (now - lastYield_ > longestBusyMilliseconds) {
    yieldToPage(m, 0);
  }
}

// The picture and the sound made so far go to the page, which then has the thread until the
// sleep ends; the keys pressed meanwhile apply at this unit.
void WebBackend::yieldToPage(Machine& m, double milliseconds) {
  refresh(m);
  if (pausedProbe_) tellPaused(pausedProbe_());
  if (speaker_) {
    samples_.clear();
    speaker_->renderUpTo(unit_, samples_);
    if (!samples_.empty()) pageSound(samples_.data(), static_cast<int>(samples_.size()));
  }
  emscripten_sleep(static_cast<unsigned>(std::max(0.0, milliseconds)));
  lastYield_ = emscripten_get_now();
  pads_.poll(m.keyboard);
  applyKeys(m);
}

void WebBackend::tellPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  pagePaused(paused ? 1 : 0);
}

void FullSpeedBackend::idle(Machine& m) {
  if (const double now = emscripten_get_now(); now - lastYield_ > longestBusyMilliseconds) {
    emscripten_sleep(0);
    lastYield_ = emscripten_get_now();
  }
  m.display.clearChanged();
}

// ---- keys -------------------------------------------------------------------------------

void WebBackend::keyEvent(const PageKey& key, double milliseconds) {
  keys_.push_back(key);
  // A time from the future would hold the keys back for as long: none is later than now.
  timeline_.push({key.usage, key.pressed, std::min(milliseconds, emscripten_get_now()) / 1000.0});
}

// The keys due at this unit: each at the unit its time falls on, so that a stall of the
// page (the keys all handed over at once when it ends) spaces them as they were typed, and
// a tap always reaches the game.
void WebBackend::applyKeys(Machine& m) {
  for (size_t due = timeline_.takeDue(unit_, pacer_); due > 0; --due, keys_.pop_front()) {
    const PageKey& k = keys_.front();
    if (replay_) {
      if (k.pressed && k.usage == replayEndUsage) m.requestQuit();
      continue;
    }
    // Every press, the browser's auto-repeat included, and every release, as the window
    // gives them: the game's handler keeps its own table of keys held, to which a repeat
    // changes nothing; the system's line input takes the editing keys' repeats, as the PC's
    // typematic keyboard gave them, but not those of a key held when it began.
    const bool ignoredRepeat =
        k.usage != 0 &&
        m.keyboard.usageEvent(k.usage, k.pressed, k.pressed ? editingKeyForUsage(k.usage) : 0);
    if (!k.pressed || m.keyboard.gameHandlerInstalled() || editingKeyForUsage(k.usage) != 0 ||
        ignoredRepeat)
      continue;
    // A letter the code page has (the eñe among them) reaches the buffer as its code, as a
    // Spanish keyboard's driver put it there; what the line input accepts is its own rule.
    if (const auto c = unicodeToCp437(k.typed); c && isTypeable(*c)) m.keyboard.typedEvent(*c);
  }
}

// ---- pictures ---------------------------------------------------------------------------

// The picture goes to the page only as the thread is handed back, so never too often.
void WebBackend::refresh(Machine& m) {
  if (schedule_.due(m.unit(), m.display, true)) {
    present(m);
    schedule_.shown(m.unit(), m.display);
  }
}

void WebBackend::present(const Machine& m) {
  composePicture(m.display, m.unit(), overlay_, image_);
  rgba_.resize(image_.pixels.size() * 4);
  for (size_t i = 0; i < image_.pixels.size(); ++i) {
    const uint32_t p = image_.pixels[i];
    rgba_[i * 4 + 0] = static_cast<uint8_t>(p >> 16);
    rgba_[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
    rgba_[i * 4 + 2] = static_cast<uint8_t>(p);
    rgba_[i * 4 + 3] = 0xFF;
  }
  pagePresent(rgba_.data(), image_.width, image_.height);
}

void WebBackend::presentNow(Machine& m) {
  present(m);
  schedule_.holdShown(m.unit(), m.display);
}

// ---- sound ------------------------------------------------------------------------------

void WebBackend::speakerChanged(uint64_t unit, uint16_t divisor) {
  divisor_ = divisor;
  if (speaker_) speaker_->push(unit, divisor);
}

void WebBackend::soundStarted(int sampleRate) {
  if (speaker_ || sampleRate <= 0) return;
  speaker_ = std::make_unique<SpeakerFeed>(sampleRate, unit_);
  // The note sounding at this moment, if any, is heard from here on.
  speaker_->push(unit_, divisor_);
}

// ---- local storage ----------------------------------------------------------------------

std::string loadSavedText() {
  char* text = pageLoadSaved();
  std::string copy = text ? text : "";
  std::free(text);
  return copy;
}

bool storeSavedText(const std::string& text) {
  return pageStoreSaved(text.c_str()) != 0;
}

}  // namespace host

// ---- the functions the page calls -------------------------------------------------------

extern "C" {

// `milliseconds`: when the key event happened, on performance.now()'s clock.
EMSCRIPTEN_KEEPALIVE void caza_web_key(const char* code, int pressed, int repeat, int typed,
                                       double milliseconds) {
  if (auto* backend = host::WebBackend::current()) {
    backend->keyEvent(
        {host::usageForKeyCode(code), pressed != 0, repeat != 0, static_cast<char32_t>(typed)},
        milliseconds);
  }
}

EMSCRIPTEN_KEEPALIVE void caza_web_sound_started(int sampleRate) {
  if (auto* backend = host::WebBackend::current()) backend->soundStarted(sampleRate);
}

EMSCRIPTEN_KEEPALIVE void caza_web_set_hidden(int hidden) {
  if (auto* backend = host::WebBackend::current()) backend->setHidden(hidden != 0);
}

}  // extern "C"
