// SPDX-License-Identifier: GPL-3.0-or-later
// Where caza-hall listens: the addresses a --listen host stands for, and a port free on all
// of them at once.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace hall {

// The addresses `host` stands for: "localhost" both loopbacks, 127.0.0.1 and ::1, so that
// a browser reaches the page whichever of them it tries first (::1 left out on a machine
// without IPv6); any other host itself alone.
std::vector<std::string> listenAddresses(const std::string& host);

// A port free on every one of `addresses` (none empty): `port` itself, or where it is taken
// on any of them and `orNext`, the first free one after it; port 0 asks for one the system
// chooses that is free on all of them. nullopt where there is none.
std::optional<int> freePortOn(const std::vector<std::string>& addresses, int port, bool orNext);

// `address` as it goes in a URL: an IPv6 one in brackets.
std::string urlHost(const std::string& address);

}  // namespace hall
