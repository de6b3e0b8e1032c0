// SPDX-License-Identifier: GPL-3.0-or-later
// The speaker's tone queue and its player. Producers append entries; the player, stepped
// once per music clock unit (2048 timer periods, 1/32 of the system tick), sounds them
// in order and reports every change of the speaker.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <utility>

namespace host {

inline constexpr uint32_t timerClockHz = 1193182;
// The pitch that stands for silence: about 33 kHz, above hearing.
inline constexpr uint16_t silentDivisor = 36;

struct ToneEntry {
  uint16_t divisor = silentDivisor;  // frequency = timerClockHz / divisor
  uint32_t soundingUnits = 0;
  uint16_t silentUnits = 0;  // the silent tail after the sounding time

  template <class Visitor>
  void visitFields(Visitor&& visit) const {
    visit("divisor", divisor);
    visit("soundingUnits", soundingUnits);
    visit("silentUnits", silentUnits);
  }
};

class ToneQueue {
 public:
  static constexpr int maxWaiting = 32;

  // Speaker changes: the unit at which it happens and the divisor now sounding, or 0 for
  // the speaker switched off.
  using SpeakerSink = std::function<void(uint64_t unit, uint16_t divisor)>;
  void setSpeakerSink(SpeakerSink sink) { sink_ = std::move(sink); }

  bool full() const { return static_cast<int>(waiting_.size()) >= maxWaiting; }
  // Appends an entry; the caller makes room first (see full()). Divisors below the silent
  // one are raised to it.
  void push(ToneEntry entry);
  int queuedTones() const { return static_cast<int>(waiting_.size()); }
  bool playing() const { return current_.has_value(); }
  const std::deque<ToneEntry>& waiting() const { return waiting_; }

  // The player's work for unit `unit`: counts down the entry that sounds, and takes the
  // next waiting one when it is done.
  void playUnit(uint64_t unit);
  // The speaker off and the player stopped, whatever was sounding (program end).
  void silence(uint64_t unit);

  // Everything the player holds, for the state hash.
  template <class Visitor>
  void visitFields(Visitor&& visit) const {
    visit("waiting", waiting_);
    visit("sounding", current_.has_value());
    if (current_) {
      visit("entry", current_->entry);
      visit("soundLeft", current_->soundLeft);
      visit("tailLeft", current_->tailLeft);
    }
    visit("speakerDivisor", speakerDivisor_);
  }

 private:
  struct Sounding {
    ToneEntry entry;
    uint32_t soundLeft;
    uint32_t tailLeft;
  };
  void start(uint64_t unit);
  void speaker(uint64_t unit, uint16_t divisor);

  std::deque<ToneEntry> waiting_;
  std::optional<Sounding> current_;
  uint16_t speakerDivisor_ = 0;
  SpeakerSink sink_;
};

}  // namespace host
