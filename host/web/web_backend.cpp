// SPDX-License-Identifier: GPL-3.0-or-later
// The page backend: canvas, keys, sound samples for the audio worklet, and the pace of real
// time, with every wait handed back to the browser.
#include "host/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdlib>

#include "host/machine/cp437.h"
#include "host/machine/messages.h"
#include "host/present/host_keys.h"
#include "host/present/notices.h"
#include "host/present/picture.h"
#include "host/web/key_codes.h"
#include "host/web/page_bridge.h"

namespace host {
namespace {

// A game that is behind real time still hands the page its thread this often, so that the
// picture, the sound and the key events keep flowing.
constexpr double longestBusyMilliseconds = 16;
// Until the page calls: the clock stands still, and no timer wakes the page.
constexpr double untilThePageCalls = -1;
// While the options are open with a pad at hand, the pad is read this often.
constexpr double padFrameMilliseconds = 16;

WebBackend* currentBackend = nullptr;

}  // namespace

WebBackend::WebBackend() {
  currentBackend = this;
  schedule_.setOverlay(&host_.controller().overlay());
  host_.controller().steer(pads_.mapping());
  // A key pressed while the program was still loading has started the sound already.
  soundStarted(caza_page_sound_rate());
  // A game that starts afresh (after a replay) in a hidden tab waits until it is shown.
  hidden_ = caza_page_hidden() != 0;
  if (const double hold = caza_page_hold_at_unit(); hold >= 0) {
    holdAtUnit_ = static_cast<uint64_t>(hold);
  }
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
  host_.controller().watch(m);
  followReplayPace(m);
  if (pageRequests_ && pageRequests_(m)) {
    // The game stood still while they were served: its clock takes up from now.
    pacer_.forget();
    lastYield_ = emscripten_get_now();
  }
  if (clockStopped() || pausedQuietly(m)) standStill(m);
  const double now = emscripten_get_now();
  const Pace pace = pacer_.step(unit_, now / 1000.0);
  applyKeys(m);
  // Ahead of real time, the game sleeps at the last unit before each system tick, or sooner to
  // show a changed picture at its time: the page wakes about once a tick, and the keys that
  // came meanwhile reach the game before the tick that reads them.
  const bool tickEnds = (unit_ + 1) % unitsPerTick == 0;
  if (pace.sleep && (tickEnds || schedule_.due(unit_, m.display, true))) {
    yieldToPage(m, pace.ahead * 1000.0);
  } else if (now - lastYield_ > longestBusyMilliseconds) {
    yieldToPage(m, 0);
  }
}

// The player's game in its own pause with nothing sounding or blinking and no pad to read:
// only a key changes anything (a replay's keys come at their units, so its clock goes on).
bool WebBackend::pausedQuietly(const Machine& m) const {
  return !replay_ && keys_.empty() && !pads_.present() && pausedProbe_ && pausedProbe_() &&
         !m.tones.playing() && m.tones.queuedTones() == 0 && !m.display.anyBlinking();
}

// The clock stands still, the picture of this moment shown (and again after each of the
// page's calls, for the options' keys), until the page calls: the game cannot tell the tab
// was away, or how long its pause lasted. A pad in the options is read at the page's frames.
void WebBackend::standStill(Machine& m) {
  handOver(m);
  while ((clockStopped() || pausedQuietly(m)) && !m.quitRequested()) {
    const bool padInOptions = host_.controller().optionsOpen() && !hidden_ && pads_.present();
    caza_page_sleep(padInOptions ? padFrameMilliseconds : untilThePageCalls);
    if (pageRequests_) pageRequests_(m);
    followReplayPace(m);
    // A pad has come, perhaps, or moves in the options.
    if (pausedQuietly(m) || host_.controller().optionsOpen()) pads_.poll(m.keyboard);
    refresh(m);
  }
  pacer_.forget();
  lastYield_ = emscripten_get_now();
}

// The page has the thread until the sleep ends; the picture of this unit is shown then, at
// its time, and the keys pressed meanwhile apply.
void WebBackend::yieldToPage(Machine& m, double milliseconds) {
  caza_page_sleep(std::max(0.0, milliseconds));
  lastYield_ = emscripten_get_now();
  handOver(m);
  pads_.poll(m.keyboard);
  applyKeys(m);
}

// What the page shows of this moment: the picture, and whether the game's pause holds.
void WebBackend::handOver(Machine& m) {
  refresh(m);
  if (pausedProbe_) tellPaused(pausedProbe_());
}

void WebBackend::tellPaused(bool paused) {
  if (paused == paused_) return;
  paused_ = paused;
  caza_page_paused(paused ? 1 : 0);
}

// What the viewer asked of a replay's pace since the last step: its end, or a speed the pacer
// and the sound take up from this unit, now; the page is told of a new pace.
void WebBackend::followReplayPace(Machine& m) {
  ReplayPace* pace = host_.controller().replayPace();
  if (!pace) return;
  if (pace->endAsked()) m.requestQuit();
  if (pace->takeSpeedChange()) {
    heardBase_ = heardUnit(unit_);
    heardFrom_ = unit_;
    heardSpeed_ = pace->speed();
    pacer_.setSpeed(pace->speed());
    pacer_.anchor(emscripten_get_now() / 1000.0, unit_);
  }
  const int told = pace->paused() ? -1 : pace->speed();
  if (told == toldPace_) return;
  toldPace_ = told;
  caza_page_replay_pace(pace->paused() ? 1 : 0, pace->speed());
}

void FullSpeedBackend::idle(Machine& m) {
  if (const double now = emscripten_get_now(); now - lastYield_ > longestBusyMilliseconds) {
    caza_page_sleep(0);
    if (pageRequests_) pageRequests_(m);
    lastYield_ = emscripten_get_now();
  }
  m.display.clearChanged();
}

// ---- keys -------------------------------------------------------------------------------

void WebBackend::keyEvent(const PageKey& key, double milliseconds) {
  if (host_.controller().key(key.usage, key.pressed, key.repeat, key.alt)) return;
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
    // A replay plays the recorded keys alone (its own keys, Esc among them, are the host's).
    if (replay_) continue;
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
  if (host_.takeRedraw()) schedule_.redraw();
  if (schedule_.due(m.unit(), m.display, true)) {
    present(m);
    schedule_.shown(m.unit(), m.display);
  }
}

void WebBackend::present(const Machine& m) {
  composePicture(m.display, m.unit(), host_.controller().overlay(), image_);
  const RowBand band = canvas_.update(image_, rgba_);
  if (band.rows > 0) {
    caza_page_present(rgba_.data(), image_.width, image_.height, band.first, band.rows);
  }
}

void WebBackend::redraw() {
  canvas_.forget();
  schedule_.redraw();
}

void WebBackend::presentNow(Machine& m) {
  present(m);
  schedule_.holdShown(m.unit(), m.display);
}

// ---- sound ------------------------------------------------------------------------------

// Only the changes go to the page: its audio thread makes the samples from them on the
// virtual clock, the WAV's own, and places them on its card's clock by how far ahead of
// real time each change comes.
void WebBackend::speakerChanged(uint64_t unit, uint16_t divisor) {
  divisor_ = divisor;
  if (sounding_) tellSpeaker(false, unit);
}

void WebBackend::soundStarted(int sampleRate) {
  if (sounding_ || sampleRate <= 0) return;
  sounding_ = true;
  // The note sounding at this moment, if any, is heard from here on.
  tellSpeaker(true, unit_);
}

void WebBackend::tellSpeaker(bool start, uint64_t unit) {
  const double now = emscripten_get_now() / 1000.0;
  const double lead = pacer_.anchored() ? pacer_.timeOf(unit) - now : 0.0;
  caza_page_speaker(start ? 1 : 0, heardUnit(unit), divisor_, lead);
}

// ---- local storage ----------------------------------------------------------------------

std::string loadSavedText() {
  char* text = caza_page_load_saved();
  std::string copy = text ? text : "";
  std::free(text);
  return copy;
}

SavedTextLock::SavedTextLock(bool wait) : held_(wait) {
  if (held_) caza_page_lock_saved();
}

SavedTextLock::~SavedTextLock() {
  if (held_) caza_page_unlock_saved();
}

// A refusal is said on the picture once, until a store succeeds again.
bool storeSavedText(const std::string& text) {
  static bool refused = false;
  const bool kept = caza_page_store_saved(text.c_str()) != 0;
  if (!kept && !refused) {
    postNotice(
        formatMessage(tr("%s: the records and keys are not saved"), storageRefused().c_str()));
  }
  refused = !kept;
  return kept;
}

}  // namespace host

// ---- the functions the page calls (page_bridge.h) ----------------------------------------

extern "C" {

void caza_web_key(const char* code, int pressed, int repeat, int alt, int typed,
                  double milliseconds) {
  if (auto* backend = host::WebBackend::current()) {
    const uint8_t usage = host::usageForKeyCode(code);
    backend->keyEvent({usage ? usage : host::hostUsageForPageCode(code), pressed != 0, repeat != 0,
                       alt != 0, static_cast<char32_t>(typed)},
                      milliseconds);
  }
}

void caza_web_sound_started(int sampleRate) {
  if (auto* backend = host::WebBackend::current()) backend->soundStarted(sampleRate);
}

void caza_web_options() {
  if (auto* backend = host::WebBackend::current()) backend->toggleOptions();
}

void caza_web_set_hidden(int hidden) {
  if (auto* backend = host::WebBackend::current()) backend->setHidden(hidden != 0);
}

void caza_web_replay_control(int control) {
  auto* backend = host::WebBackend::current();
  if (!backend || control < 0 || control > static_cast<int>(host::ReplayControl::end)) return;
  backend->controlReplay(static_cast<host::ReplayControl>(control));
}

void caza_web_redraw() {
  if (auto* backend = host::WebBackend::current()) backend->redraw();
}

}  // extern "C"
