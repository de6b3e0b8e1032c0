// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/web/touch_view.h"

#include <string>

#include "host/machine/memory_map.h"
#include "host/web/key_codes.h"
#include "host/web/page_bridge.h"

namespace host {
namespace {

// The page's name of a key that gives scan code `scanCode` through teclaint.bin's table; ""
// for a key no page key gives.
std::string_view pageKeyForScanCode(const Machine& m, uint8_t scanCode) {
  for (unsigned usage = 1; usage < 256; ++usage) {
    if (m.bank.byte(static_cast<uint16_t>(handlerOffset + usage)) != scanCode) continue;
    if (const std::string_view code = keyCodeForUsage(static_cast<uint8_t>(usage)); !code.empty())
      return code;
  }
  return "";
}

// Screen names and key names are letters and digits: they need no escaping.
std::string quoted(std::string_view text) {
  return '"' + std::string(text) + '"';
}

std::string lastView;

// The page's keys for the control keys, found again only when the keys change.
std::string keyNames(const Machine& m, const std::array<uint16_t, 6>& addresses) {
  static std::array<uint16_t, 6> namedFor{};
  static std::string names;
  if (!names.empty() && addresses == namedFor) return names;
  namedFor = addresses;
  names.clear();
  for (size_t i = 0; i < addresses.size(); ++i) {
    const uint16_t address = addresses[i];
    const bool inTable = address >= keyDownTableOffset && address < keyDownTableOffset + 128;
    if (i > 0) names += ',';
    names += quoted(
        inTable ? pageKeyForScanCode(m, static_cast<uint8_t>(address - keyDownTableOffset)) : "");
  }
  return names;
}

}  // namespace

void tellTouchView(const Machine& m, const TouchView& view) {
  std::string text =
      "{\"screen\":" + quoted(view.screen) + ",\"sightRow\":" + std::to_string(view.sightRow) +
      ",\"sightCol\":" + std::to_string(view.sightCol) +
      ",\"sightSpeed\":" + std::to_string(view.sightSpeed) +
      ",\"paused\":" + (view.paused ? "true" : "false") +
      ",\"shots\":" + std::to_string(view.shotsFired) + ",\"hits\":" + std::to_string(view.hits) +
      // The system's line input has the keyboard: a name is being typed.
      ",\"typing\":" + (m.keyboard.gameHandlerInstalled() ? "false" : "true") + ",\"keys\":[";
  text += keyNames(m, view.keyAddresses);
  text += "]}";
  if (text == lastView) return;
  lastView = std::move(text);
  caza_page_touch_view(lastView.c_str());
}

}  // namespace host
