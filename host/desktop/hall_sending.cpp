// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/desktop/hall_sending.h"

#include <iostream>

#include "host/machine/exit_status.h"
#include "host/machine/messages.h"
#include "host/machine/regular_file.h"
#include "host/machine/utf8_path.h"
#include "host/present/hall_address.h"
#include "host/present/notices.h"

namespace desktop {
namespace {

using host::ExitStatus;
using host::fail;

// Standard error gets each line either way; the notice is extra, for HallRelay::idle, while
// finishHallCourier asks for none.
void sayAll(const std::vector<std::string>& lines, bool asNotices) {
  for (const std::string& line : lines) {
    std::cerr << "caza: " << line << "\n";
    if (asNotices) host::postNotice(line);
  }
}

// The result holds a status on every call: it is optional only to fit HallStart::failed, and
// sendByHand dereferences it unchecked.
std::optional<int> cannotSend() {
  return fail(ExitStatus::badRequest,
              host::tr("this caza is built without sending to a hall of fame: --hall and "
                       "--hall-send are not in this build"));
}

}  // namespace

HallStart startHallCourier(const Options& o) {
  HallStart start;
  if (o.settings.hall.empty()) return start;
  auto transport = host::makeHallTransport();
  if (!transport && !o.hallGiven) {
    // A hall kept in the settings (by another build sharing them) stops no game.
    std::cerr << "caza: "
              << host::tr(
                     "this caza cannot send to a hall of fame: hall= in the "
                     "settings is not used")
              << "\n";
    return start;
  }
  // With no transport, only a run given --hall gets this far, so here the missing support ends the
  // program.
  if (!transport) {
    start.failed = cannotSend();
    return start;
  }
  const std::filesystem::path outbox = host::hallOutboxFolder();
  if (outbox.empty()) {
    start.failed = fail(ExitStatus::badRequest,
                        host::tr("no folder for the games waiting for the hall of fame"));
    return start;
  }
  start.courier = std::make_unique<host::HallCourier>(o.settings.hall, host::Outbox(outbox),
                                                      std::move(transport));
  return start;
}

void HallRelay::watch(game::ScreenHooks& hooks) {
  // The earlier hook is moved into the new one, so watching adds to the chain instead of replacing
  // it. The closure keeps `this`: the relay must outlive the hooks' use.
  hooks.screenEnded = [this, before = std::move(hooks.screenEnded)](game::Game& g,
                                                                    game::Screen screen) {
    if (before) before(g, screen);
    // Only a flag is set here; the recording is taken and posted in idle().
    if (screen == game::Screen::RecordEntry && !g.settings.practice) ended_ = true;
  };
}

void HallRelay::idle(host::Machine& machine) {
  inner_.idle(machine);
  if (ended_ && recorder_) courier_.post(recorder_->textEndingAt(machine.unit()));
  // Cleared even when there is no recorder, so one ended record step posts at most once.
  ended_ = false;
  sayAll(courier_.takeLines(), true);
}

void finishHallCourier(host::HallCourier& courier) {
  // Finish comes before takeLines, or lines that arrive during the wait would go unprinted.
  courier.finish(hallGrace);
  sayAll(courier.takeLines(), false);
}

int sendByHand(const Options& o) {
  if (o.settings.hall.empty()) {
    return fail(ExitStatus::badRequest, host::tr("--hall-send needs a hall: --hall URL"));
  }
  auto transport = host::makeHallTransport();
  if (!transport) return *cannotSend();
  const std::atomic<bool> never{false};
  bool allTaken = true;
  for (const std::filesystem::path& file : o.hallSend) {
    std::string recording;
    host::HallOutcome outcome;
    // An unreadable or oversized file counts as refused without being posted, and the loop goes on
    // to the next one.
    if (host::readSmallFile(file, host::largestSentRecording, recording) != host::FileFault::none) {
      outcome = {host::HallVerdict::refused,
                 host::tr("cannot read it, or it is larger than a hall takes"),
                 {}};
    } else {
      outcome = host::hallOutcome(
          transport->post(host::entriesAddress(o.settings.hall), recording, never));
    }
    std::cout << host::utf8Path(file) << ": " << outcome.line << "\n";
    // One failure is enough: taken, refused, taken gives true, false, false, and the run ends with
    // runFailed.
    allTaken = allTaken && outcome.verdict == host::HallVerdict::taken;
  }
  return static_cast<int>(allTaken ? ExitStatus::ok : ExitStatus::runFailed);
}

}  // namespace desktop
