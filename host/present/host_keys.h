// SPDX-License-Identifier: GPL-3.0-or-later
// The keys that belong to the host, never to the game: the options, full screen, the
// screenshot, the sound's volume and mute (a replay's own keys are replay_pace.h's). The
// game's keyboard had none of them. Keys are USB HID usages (the keyboard page), as the
// machine's key map takes them; the page's KeyboardEvent.code names stand beside them.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "host/machine/messages.h"

namespace host {

enum class HostAction : uint8_t { fullscreen, screenshot, mute, volumeUp, volumeDown, options };

// Each action in HostAction's order: its name (the page's copy of the tables names it so) and
// what the list of the host's keys says it does.
struct HostActionEntry {
  HostAction action;
  std::string_view name;
  const char* label;  // English, translated where shown
};
inline constexpr auto hostActions = std::to_array<HostActionEntry>({
    {HostAction::fullscreen, "fullscreen", translatedWhereShown("full screen")},
    {HostAction::screenshot, "screenshot", translatedWhereShown("screenshot")},
    {HostAction::mute, "mute", translatedWhereShown("sound on or off")},
    {HostAction::volumeUp, "volumeUp", translatedWhereShown("louder")},
    {HostAction::volumeDown, "volumeDown", translatedWhereShown("softer")},
    {HostAction::options, "options", translatedWhereShown("these options")},
});
inline constexpr const HostActionEntry& entryOf(HostAction action) {
  return hostActions[static_cast<size_t>(action)];
}

struct HostKey {
  uint8_t usage;
  std::string_view pageCode;  // the browser's name for the key
  HostAction action;
  bool withAlt;       // only with Alt held; its release is then the host's too
  bool repeats;       // the key's auto-repeat acts again
  const char* label;  // what players call the key (English, translated where shown)
};

// Every host key, for the page's copy of the table (tools/make_host_keys_js.cpp).
std::span<const HostKey> hostKeys();

// The host's key for `usage` (a press with Alt held, or not), null for a key of the game's.
const HostKey* hostKeyFor(uint8_t usage, bool altHeld);
// The usage of the host's key the browser names `pageCode` (the media keys, which the
// game's keyboard map has no name for), 0 for none.
uint8_t hostUsageForPageCode(std::string_view pageCode);

}  // namespace host
