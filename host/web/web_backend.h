// SPDX-License-Identifier: GPL-3.0-or-later
// The page backend: the machine's screen drawn into a <canvas> at its native size, only the
// rows that changed (the browser enlarges it to 4:3, pixel for pixel), the browser's key
// events turned into key-down events through teclaint.bin's table, the speaker as samples for
// the page's audio worklet, and the pace of real time. The game's waits become sleeps that
// hand the thread back to the browser (ASYNCIFY), so its screens stay the blocking functions
// they are on the desktop; with nothing due (paused, hidden) the page sleeps until it calls.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/machine/machine.h"
#include "host/machine/render.h"
#include "host/present/key_timeline.h"
#include "host/present/overlay.h"
#include "host/present/pacer.h"
#include "host/present/present_schedule.h"
#include "host/present/replay_pace.h"
#include "host/web/canvas_picture.h"
#include "host/web/page_host.h"
#include "host/web/page_pads.h"

namespace host {

// A key event as the page reports it: the key's usage code (0 for a key the map does not
// know), and for a press the character it types (a Unicode code point, 0 for none).
struct PageKey {
  uint8_t usage = 0;
  bool pressed = false;
  bool repeat = false;
  bool alt = false;
  char32_t typed = 0;
};

class WebBackend : public Backend {
 public:
  WebBackend();
  ~WebBackend() override;

  // The one backend the page's exported functions talk to, while it exists.
  static WebBackend* current();

  void idle(Machine& machine) override;
  void presentNow(Machine& machine) override;
  void speakerChanged(uint64_t unit, uint16_t divisor) override;

  // --- from the page (between two of the game's steps, while it sleeps) -------------------
  // A key event at `milliseconds` of the page's clock (performance.now()'s); the host's keys
  // act at once, and the options take every key while they are open.
  void keyEvent(const PageKey& key, double milliseconds);
  // The page's button: the options open, or close.
  void toggleOptions() { host_.controller().toggleOptions(); }
  // The options open, if they are not: the game stands still under them until they close.
  void holdUnderOptions() {
    if (!host_.controller().optionsOpen()) toggleOptions();
  }
  // The page's audio runs at `sampleRate`: sound is made from now on.
  void soundStarted(int sampleRate);
  // The tab was hidden or shown again: while hidden, the virtual clock stands still.
  void setHidden(bool hidden) { hidden_ = hidden; }
  // A recording plays: the page's keys and pads stay out of the game, and Esc ends the replay.
  // The viewer steers its pace (ReplayPace): paused, 1x, 2x, 4x, and its end.
  void setReplay(bool replay) {
    replay_ = replay;
    pads_.setIgnored(replay);
    if (replay) host_.controller().watchReplay(1);
    host_.controller().showReplayKeys(replay);
  }
  // The page's buttons for the replay's pace.
  void controlReplay(ReplayControl control) { host_.controller().controlReplay(control); }
  // The keys the pads press from now on.
  void setPadKeys(const PadKeys& keys) { pads_.setKeys(keys); }
  // The game's six keys as now chosen, for the options' list of keys.
  void setGameKeys(const std::array<uint8_t, 6>& keys) { host_.controller().showGameKeys(keys); }
  // The canvas lost its picture: all of it is sent again.
  void redraw();
  // Whether the game's own pause holds; the page is told whenever that changes.
  void setPausedProbe(std::function<bool()> probe) { pausedProbe_ = std::move(probe); }
  // What the page asked of the program that takes steps of its own (a recording to read
  // through before the game in progress may end): `serve` runs at the next step, in a pause
  // too, and says whether it did anything; the game's clock takes up from there.
  void setPageRequests(std::function<bool(Machine&)> serve) { pageRequests_ = std::move(serve); }

 private:
  void applyKeys(Machine& m);
  void refresh(Machine& m);
  void present(const Machine& m);
  void yieldToPage(Machine& m, double milliseconds);
  bool pausedQuietly(const Machine& m) const;
  void standStill(Machine& m);
  void handOver(Machine& m);
  void tellSpeaker(bool start, uint64_t unit);
  void tellPaused(bool paused);
  void followReplayPace(Machine& m);
  // Where the sound's clock has unit `unit`: the game's units at 1x, closer together at a
  // replay's higher speed, so that the tones follow the game's time at their own pitch.
  double heardUnit(uint64_t unit) const {
    return heardBase_ + double(int64_t(unit - heardFrom_)) / heardSpeed_;
  }
  bool clockStopped() const {
    return (hidden_ && host_.settings().focusPause) || unit_ >= holdAtUnit_ ||
           host_.controller().optionsOpen() || host_.controller().replayPaused();
  }

  std::deque<PageKey> keys_;
  KeyTimeline timeline_;  // when each of keys_ is due on the game's clock
  PagePads pads_;
  bool hidden_ = false;
  bool replay_ = false;
  uint64_t holdAtUnit_ = UINT64_MAX;  // the page's test hook: the clock stops here
  std::function<bool()> pausedProbe_;
  bool paused_ = false;  // as the page was last told
  std::function<bool(Machine&)> pageRequests_;

  // Pace: the virtual clock against the page's clock (seconds).
  Pacer pacer_;
  double lastYield_ = 0;  // milliseconds of the page's clock

  // Pictures.
  Image image_;
  CanvasPicture canvas_;  // what the page's canvas shows
  std::vector<uint8_t> rgba_;
  PresentSchedule schedule_;
  PageHost host_;  // the host's keys, options and notices, drawn over the picture

  // Sound.
  uint64_t unit_ = 0;  // the unit the machine last reached
  uint16_t divisor_ = 0;
  bool sounding_ = false;  // the page's audio runs
  double heardBase_ = 0;   // the sound's unit for heardFrom_
  uint64_t heardFrom_ = 0;
  int heardSpeed_ = 1;
  int toldPace_ = 0;  // the replay's pace as the page was last told (0: not yet)
};

// A recording played as fast as the machine goes: no picture, no sound, the thread handed
// back to the page now and then so that it stays alive.
class FullSpeedBackend : public Backend {
 public:
  void idle(Machine& machine) override;
  void presentNow(Machine&) override {}
  void speakerChanged(uint64_t, uint16_t) override {}
  // As WebBackend's, served each time the page has had the thread.
  void setPageRequests(std::function<bool(Machine&)> serve) { pageRequests_ = std::move(serve); }

 private:
  double lastYield_ = 0;
  std::function<bool(Machine&)> pageRequests_;
};

// The text the page keeps in the browser's local storage across visits ("" for none).
std::string loadSavedText();
// While it lives, no other tab of the page changes the kept text (through the browser's Web
// Locks, where it has them), so that a tab's reading, merging and writing of it are one.
// Taking it hands the page the thread: a tab that is leaving, with no time to wait, makes
// one with `wait` false and changes the text without the lock.
class SavedTextLock {
 public:
  explicit SavedTextLock(bool wait);
  ~SavedTextLock();
  SavedTextLock(const SavedTextLock&) = delete;
  SavedTextLock& operator=(const SavedTextLock&) = delete;

 private:
  bool held_;
};
// False if the browser did not keep it (its storage full or not allowed).
bool storeSavedText(const std::string& text);

}  // namespace host
