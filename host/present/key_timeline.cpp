// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/key_timeline.h"

#include "host/present/pacer.h"

namespace host {

void KeyTimeline::push(const TimedKey& key) {
  Entry entry{key, false};
  entry.key.time = afterRestart(key.time);
  waiting_.push_back(entry);
}

void KeyTimeline::pushFollower() {
  waiting_.push_back({{}, true});
}

// An event from before the clock's restart: the first such comes at the restart, the ones
// after it as far behind it as they were.
double KeyTimeline::afterRestart(double time) {
  if (time >= restartedAt_) return time;
  if (!olderMovedBy_) olderMovedBy_ = restartedAt_ - time;
  return time + *olderMovedBy_;
}

void KeyTimeline::noticeRestart(const Pacer& pacer) {
  if (!pacer.anchored()) return;
  const std::pair<double, uint64_t> anchor{pacer.anchorReal(), pacer.anchorUnit()};
  if (anchor_ == anchor) return;
  anchor_ = anchor;
  restartedAt_ = anchor.first;
  olderMovedBy_.reset();
  for (Entry& e : waiting_) {
    if (!e.follower) e.key.time = afterRestart(e.key.time);
  }
}

size_t KeyTimeline::takeDue(uint64_t unit, const Pacer& pacer) {
  noticeRestart(pacer);
  size_t due = 0;
  for (; !waiting_.empty(); waiting_.pop_front(), ++due) {
    const Entry& e = waiting_.front();
    if (e.follower) continue;
    if (pacer.anchored() && pacer.timeOf(unit) < e.key.time) break;
    if (e.key.usage != 0 && !taps_.mayApply(e.key.usage, e.key.pressed, unit)) break;
  }
  return due;
}

}  // namespace host
