// SPDX-License-Identifier: GPL-3.0-or-later
// The program's side of the hall of fame: the courier of a run whose player chose a hall,
// the answers shown as notices, and --hall-send.
#pragma once

#include <chrono>
#include <memory>
#include <optional>

#include "frame/screens.h"
#include "host/desktop/command_line.h"
#include "host/hall_client/hall_courier.h"
#include "host/machine/machine.h"
#include "host/machine/saved_game.h"
#include "host/recording/recorder.h"

namespace desktop {

// How long an ending program waits for a send in flight before it leaves the game in the
// outbox: a headless run's game reaches the hall before it exits.
inline constexpr std::chrono::seconds hallGrace{5};

// The courier of this run, sending what the outbox holds from now on; none where no hall is
// chosen, or where a build without the network library finds one in the settings (it says
// so). Where --hall asks for what cannot be (that build, no folder for the outbox), the
// status to end with, having said why.
struct HallStart {
  std::unique_ptr<host::HallCourier> courier;
  std::optional<int> failed;
};
HallStart startHallCourier(const Options& o);

// What a run sends to a hall: to its courier, recordings that start from the records and
// keys the game started with.
struct HallSending {
  host::HallCourier& courier;
  std::optional<host::SavedGame> startsWith;  // nothing: the game's defaults
};

// Between the game and its backend, on the game's own thread: sends a championship's
// recording at the first step after its record step ended (a recording ended at that very
// step would end its replay before the step is done), and shows the courier's lines as
// notices on the picture and on standard error.
class HallRelay : public host::Backend {
 public:
  // `recorder`: the recording of the championships to send; none for a run whose games are
  // not sent (a practice run, a replay), which shows the answers all the same.
  HallRelay(host::Backend& inner, host::HallCourier& courier, const host::Recorder* recorder)
      : inner_(inner), courier_(courier), recorder_(recorder) {}
  // The hooks that tell it of a championship's end, after what they do already.
  void watch(game::ScreenHooks& hooks);

  void idle(host::Machine& machine) override;
  void presentNow(host::Machine& machine) override { inner_.presentNow(machine); }
  void speakerChanged(uint64_t unit, uint16_t divisor) override {
    inner_.speakerChanged(unit, divisor);
  }

 private:
  host::Backend& inner_;
  host::HallCourier& courier_;
  const host::Recorder* recorder_;
  bool ended_ = false;  // a championship's record step has just ended
};

// The program ends: the courier has its grace, and what it says meanwhile goes to standard
// error.
void finishHallCourier(host::HallCourier& courier);

// --hall-send FILE...: each file sent as it is, its answer printed; the status is 0 when
// the hall took every one.
int sendByHand(const Options& o);

}  // namespace desktop
