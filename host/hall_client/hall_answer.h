// SPDX-License-Identifier: GPL-3.0-or-later
// What a hall's answer means for the recording sent: taken (with each championship's rank),
// refused for good (with the hall's reason), or to be sent again later.
#pragma once

#include <string>

#include "host/hall_client/hall_transport.h"

namespace host {

enum class HallVerdict : uint8_t { taken, refused, later };

struct HallOutcome {
  HallVerdict verdict = HallVerdict::later;
  // One line for the player, in the user's language: the notice on the picture, and what
  // --hall-send prints.
  std::string line;
  std::string reason;  // refused: the hall's own line, as it wrote it
};

HallOutcome hallOutcome(const HallReply& reply);

}  // namespace host
