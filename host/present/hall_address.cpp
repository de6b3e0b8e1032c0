// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/present/hall_address.h"

#include "host/machine/messages.h"
#include "host/machine/printable_excerpt.h"

namespace host {
namespace {

// Longer than any hall's address; a line of settings.ini stays short.
constexpr size_t longestAddress = 1024;

size_t schemeLength(std::string_view address) {
  for (std::string_view scheme : {"http://", "https://"}) {
    if (address.size() >= scheme.size()) {
      bool same = true;
      for (size_t i = 0; i < scheme.size(); ++i) {
        const char c = address[i];
        same = same && (c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c) == scheme[i];
      }
      if (same) return scheme.size();
    }
  }
  return 0;
}

// The host and port: what comes after the scheme up to the path.
std::string_view authorityOf(std::string_view address) {
  address.remove_prefix(schemeLength(address));
  return address.substr(0, address.find_first_of("/?#"));
}

}  // namespace

// The checks run in order and the first that fails gives the message.
std::optional<std::string> hallAddressFault(std::string_view address) {
  const std::string shown = printableExcerpt(address);
  if (schemeLength(address) == 0) {
    return formatMessage(tr("%s is no hall's address: it must start with http:// or https://"),
                         shown.c_str());
  }
  // Exactly 1024 bytes still pass.
  if (address.size() > longestAddress) {
    return formatMessage(tr("a hall's address is at most %d characters"),
                         static_cast<int>(longestAddress));
  }
  for (const char c : address) {
    const auto byte = static_cast<unsigned char>(c);
    // Only 0x21 to 0x7E pass, so control characters, DEL and each byte of a UTF-8 letter are
    // refused.
    if (byte <= ' ' || byte >= 0x7F) {
      return formatMessage(tr("%s is no hall's address: it holds a space or a character that is "
                              "not plain ASCII"),
                           shown.c_str());
    }
  }
  const std::string_view authority = authorityOf(address);
  if (authority.empty()) {
    return formatMessage(tr("%s is no hall's address: it names no host"), shown.c_str());
  }
  // A name and password would be written down in the settings as they are.
  if (authority.find('@') != std::string_view::npos) {
    return formatMessage(tr("%s is no hall's address: a hall takes no name or password"),
                         shown.c_str());
  }
  return std::nullopt;
}

std::string entriesAddress(std::string_view hall) {
  hall = hall.substr(0, hall.find_first_of("?#", schemeLength(hall)));
  while (!hall.empty() && hall.back() == '/') hall.remove_suffix(1);
  return std::string(hall) + "/api/v1/entries";
}

std::string shortHallAddress(std::string_view hall, size_t columns) {
  std::string shown(authorityOf(hall));
  // The ~ takes the last column: "example.org" in 8 columns becomes "example~". Testing columns >
  // 0 keeps columns - 1 from wrapping round.
  if (shown.size() > columns && columns > 0) shown = shown.substr(0, columns - 1) + "~";
  return shown;
}

}  // namespace host
