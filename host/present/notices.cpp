// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/notices.h"

#include <utility>

#include "host/machine/messages.h"

namespace host {
namespace {

// Two independent paths: a Notices object holds one line until its unit runs out, while postNotice
// passes text straight to a single process-wide listener, built at first use.
std::function<void(const std::string&)>& listener() {
  static std::function<void(const std::string&)> current;
  return current;
}

}  // namespace

void Notices::post(std::string text, uint64_t unit) {
  text_ = std::move(text);
  until_ = unit + noticeUnits;
}

const std::string& Notices::at(uint64_t unit) const {
  // Static, because the reference returned must outlive the call.
  static const std::string none;
  return unit < until_ ? text_ : none;
}

std::string volumeNotice(bool mute, int volume) {
  return mute ? std::string(tr("sound muted"))
              : std::string(tr("volume")) + " " + std::to_string(volume);
}

void setNoticeListener(std::function<void(const std::string&)> l) {
  listener() = std::move(l);
}

void postNotice(const std::string& text) {
  // Calling an empty function would throw; without a listener the text is dropped.
  if (listener()) listener()(text);
}

}  // namespace host
