// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/hall_client/hall_courier.h"

#include <algorithm>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "host/machine/messages.h"
#include "host/machine/regular_file.h"
#include "host/machine/utf8_path.h"
#include "host/present/hall_address.h"

namespace host {

// Doubles from 30 seconds with each failure in a row: 1 gives 30, 2 gives 60, 6 gives 960, and 7
// would give 1920 but is held to 1800. The loop ends once the longest wait is reached, so a large
// count cannot overflow it.
std::chrono::seconds hallRetryWait(int failures) {
  constexpr std::chrono::seconds first{30}, longest{30 * 60};
  std::chrono::seconds wait = first;
  for (int n = 1; n < failures && wait < longest; ++n) wait *= 2;
  return std::min(wait, longest);
}

HallOutcome sendFromOutbox(HallTransport& transport, const std::string& hall, const Outbox& outbox,
                           const std::filesystem::path& file, const std::atomic<bool>& stop) {
  std::string recording;
  HallOutcome outcome;
  switch (readSmallFile(file, largestSentRecording, recording)) {
    case FileFault::none:
      outcome = hallOutcome(transport.post(entriesAddress(hall), recording, stop));
      break;
    case FileFault::tooBig:
      outcome = {HallVerdict::refused, {}, tr("larger than a hall takes")};
      outcome.line = formatMessage(tr("hall of fame: refused: %s"), outcome.reason.c_str());
      break;
    default: {
      // Gone meanwhile: another caza sent it.
      std::error_code ec;
      // The empty line leaves the player untold, and sendWaiting goes on to the next file.
      if (!std::filesystem::exists(file, ec)) return {HallVerdict::taken, {}, {}};
      return {HallVerdict::later,
              formatMessage(tr("hall of fame: cannot read %s"), utf8Path(file).c_str()),
              {}};
    }
  }
  // A verdict of later touches nothing in the outbox, so the file is found again in the next
  // round.
  if (outcome.verdict == HallVerdict::taken) outbox.sent(file);
  if (outcome.verdict == HallVerdict::refused) outbox.refused(file, outcome.reason);
  return outcome;
}

// Due at once, so recordings left in the outbox by an earlier run are tried without waiting for a
// new game.
HallCourier::HallCourier(std::string hall, Outbox outbox, std::unique_ptr<HallTransport> transport)
    : hall_(std::move(hall)),
      outbox_(std::move(outbox)),
      transport_(std::move(transport)),
      due_(std::chrono::steady_clock::now()),
      thread_([this] { run(); }) {}

HallCourier::~HallCourier() {
  finish(std::chrono::milliseconds(0));
}

// Only queues the recording: the disk and the network are left to the courier's thread, so the
// caller is not held up.
void HallCourier::post(std::string recording) {
  {
    const std::lock_guard lock(mutex_);
    posted_.push_back(std::move(recording));
  }
  changed_.notify_all();
}

std::vector<std::string> HallCourier::takeLines() {
  const std::lock_guard lock(mutex_);
  return std::exchange(lines_, {});
}

// Ends in two steps: ending_ lets run make a last round within the grace, then stop_ cuts short
// what is still going on. A second call, such as the destructor's after an explicit finish,
// returns at once because the thread is already joined.
void HallCourier::finish(std::chrono::milliseconds grace) {
  if (!thread_.joinable()) return;
  {
    std::unique_lock lock(mutex_);
    ending_ = true;
    changed_.notify_all();
    changed_.wait_for(lock, grace, [this] { return done_; });
  }
  {
    // A send still in flight is cut short; its recording stays in the outbox.
    const std::lock_guard lock(mutex_);
    // Set under the mutex so that run cannot miss it between testing its condition and falling
    // asleep.
    stop_ = true;
  }
  changed_.notify_all();
  thread_.join();
}

void HallCourier::say(std::string line) {
  const std::lock_guard lock(mutex_);
  lines_.push_back(std::move(line));
}

// A recording that cannot be stored is reported and the rest are still tried.
void HallCourier::keep(std::deque<std::string> recordings) {
  for (const std::string& recording : recordings) {
    try {
      outbox_.put(recording);
    } catch (const std::runtime_error& e) {
      say(formatMessage(tr("hall of fame: the game is not kept: %s"), e.what()));
    }
  }
}

// Oldest first; the first that must wait stops the round, as the others would wait too.
void HallCourier::sendWaiting() {
  for (const std::filesystem::path& file : outbox_.waiting()) {
    if (stop_) return;
    HallOutcome outcome;
    try {
      outcome = sendFromOutbox(*transport_, hall_, outbox_, file, stop_);
    } catch (const std::runtime_error& e) {
      // An exception counts as a failure to retry later; let out of the thread, it would end the
      // program.
      outcome = {HallVerdict::later, formatMessage(tr("hall of fame: %s"), e.what()), {}};
    }
    if (stop_) return;  // cut short: no answer to tell
    if (!outcome.line.empty()) say(outcome.line);
    if (outcome.verdict == HallVerdict::later) {
      ++failures_;
      due_ = std::chrono::steady_clock::now() + hallRetryWait(failures_);
      return;
    }
    failures_ = 0;
  }
  // Nothing waits: the next try is the next game's.
  due_ = std::chrono::steady_clock::now() + std::chrono::hours(24 * 365);
}

// The mutex is held only around the shared queue and flags. It is released for keep and
// sendWaiting, as both may call say, which locks it itself, and a slow send would otherwise block
// post and takeLines.
void HallCourier::run() {
  std::unique_lock lock(mutex_);
  while (!stop_) {
    changed_.wait_until(lock, due_, [this] {
      return stop_ || ending_ || !posted_.empty() || std::chrono::steady_clock::now() >= due_;
    });
    std::deque<std::string> posted = std::exchange(posted_, {});
    // Copied under the lock: if finish is called during the round, the loop goes round once more
    // before it ends.
    const bool ending = ending_;
    lock.unlock();
    // Stored before any sending, since sendWaiting takes its work only from the outbox; a failed
    // or interrupted send then loses nothing that was stored.
    keep(posted);
    // A new game is sent at once, whatever the wait of the ones before it.
    if (!stop_ && (!posted.empty() || std::chrono::steady_clock::now() >= due_)) sendWaiting();
    lock.lock();
    // A recording posted during the last round gets a round of its own first.
    if (ending && posted_.empty()) break;
  }
  // Cut short: what was posted meanwhile is kept all the same.
  std::deque<std::string> posted = std::exchange(posted_, {});
  lock.unlock();
  keep(posted);
  lock.lock();
  // Wakes finish before its grace has run out.
  done_ = true;
  changed_.notify_all();
}

}  // namespace host
