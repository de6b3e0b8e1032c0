// SPDX-License-Identifier: GPL-3.0-or-later
// A build without a network library sends nothing: choosing a hall says so.
#include "host/hall_client/hall_transport.h"

namespace host {

std::unique_ptr<HallTransport> makeHallTransport() {
  return nullptr;
}

}  // namespace host
