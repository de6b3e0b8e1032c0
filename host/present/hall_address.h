// SPDX-License-Identifier: GPL-3.0-or-later
// The hall of fame a player chose, by its address: only http:// and https://, and no name or
// password in it (the address is kept in settings.ini as it is written).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace host {

// Why `address` is no hall's address, in the user's language; nothing when it is one.
std::optional<std::string> hallAddressFault(std::string_view address);

// Where a recording is sent: the hall's address with api/v1/entries after its path.
std::string entriesAddress(std::string_view hall);

// The address as the options show it: its host, at most `columns` characters.
std::string shortHallAddress(std::string_view hall, size_t columns);

}  // namespace host
